# shellcheck shell=bash
# The real polkitd on a private system bus, an account without rights and Quillon's polkit
# action, for the sandbox's --as-user mode and the polkit system test. Source it after
# private-machine.sh and call the functions inside a private machine as real root (pkexec and
# polkit's agent helper are set-user-ID root, which a user namespace of a user cannot run), once
# the private system bus is there (nm-bed.sh's nm_bed_start_bus):
#
#   polkit_bed_action HELPER TEMPLATE WORK org.quillon.apply for HELPER, beside the system's
#                                          actions (an overlay over their folder)
#   polkit_bed_user NAME PASSWORD          an account in the private /etc
#   polkit_bed_polkitd WORK RULES          (re)starts polkitd with RULES (JavaScript) as its
#                                          only rules of its own
#   polkit_bed_rule ACTION RESULT          a rule answering RESULT for ACTION, for the above

readonly POLKIT_BED_BUS=/run/dbus/system_bus_socket

# pkexec finds the action by the path of the program it is asked to start.
polkit_bed_action() {
  local helper=$1 template=$2 work=$3 actions=/usr/share/polkit-1/actions
  mkdir -p "$work/actions-upper" "$work/actions-work"
  mount -t overlay overlay \
    -o "lowerdir=$actions,upperdir=$work/actions-upper,workdir=$work/actions-work" "$actions"
  sed "s|@QUILLON_APPLY_HELPER_PATH@|$helper|" "$template" >"$actions/org.quillon.apply.policy"
}

# Without a log entry (useradd would write the host's lastlog and faillog otherwise).
polkit_bed_user() {
  local name=$1 password=$2
  useradd --no-log-init --no-create-home --shell /usr/sbin/nologin "$name"
  printf '%s:%s\n' "$name" "$password" | chpasswd
}

polkit_bed_polkitd() {
  local work=$1 rules=$2 tries=0
  if [ -n "${polkit_bed_pid:-}" ]; then
    # It may have ended already; then there is nothing to stop.
    kill "$polkit_bed_pid" 2>/dev/null || true
    wait "$polkit_bed_pid" 2>/dev/null || true
  fi
  mkdir -p /etc/polkit-1/rules.d
  printf '%s\n' "$rules" >/etc/polkit-1/rules.d/10-quillon.rules
  /usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
  polkit_bed_pid=$!
  until busctl --address="unix:path=$POLKIT_BED_BUS" call org.freedesktop.PolicyKit1 \
      /org/freedesktop/PolicyKit1/Authority org.freedesktop.DBus.Peer Ping >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 500 ] || { echo "polkitd did not start"; cat "$work/polkitd.log"; return 1; }
    sleep 0.02
  done
}

# A rule that answers RESULT (polkit.Result's name: YES, NO, AUTH_SELF, ...) for ACTION.
polkit_bed_rule() {
  local action=$1 result=$2
  cat <<RULES
polkit.addRule(function(action, subject) {
    if (action.id == "$action")
        return polkit.Result.$result;
});
RULES
}
