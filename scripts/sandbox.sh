#!/usr/bin/env bash
# Starts Quillon on a machine of its own: fresh user, network, mount, UTS and PID namespaces with
# two veth adapters (a DHCP server behind the second one), a private /etc (an overlay, so that
# resolv.conf, hostname and smb.conf can still be replaced atomically) and private DHCP client
# state. Everything Quillon changes there is real and vanishes when it ends; the host's network
# and files are never touched. No root needed.
#
#   scripts/sandbox.sh [quillon arguments...]     e.g. scripts/sandbox.sh -a 0
#   QUILLON_SANDBOX_NM=1 scripts/sandbox.sh         adapter 0 managed by NetworkManager (root)
#   scripts/sandbox.sh --as-user [quillon arguments...]   as an ordinary user, through polkit (root)
#
# With --as-user Quillon runs as an account without rights and without any stored administrator
# account, made for the sandbox in its private /etc; every change that needs root goes through
# pkexec to quillon-apply-helper, authorized by a private polkitd on a private system bus (never
# the host's) whose rules allow the account org.quillon.apply (and NetworkManager's, the
# resolver's and hostnamed's actions). Headless on a terminal, polkit asks for the account's
# password there (it is printed), once per action; with a window, no desktop agent is reachable
# on the private bus, so the rules allow outright where a desktop's agent would ask.
# It needs a real root: pkexec and polkit's agent helper are set-user-ID root, which a user
# namespace made by an ordinary user cannot run.
#
# With QUILLON_SANDBOX_NM=1 the machine is scripts/nm-bed.sh's: a private NetworkManager,
# systemd-resolved and systemd-hostnamed on a bus of their own; adapter 0 is managed (a DHCP
# server behind it, so profile 1 "Home" takes it too), adapter 1 is not. `nmcli` and
# `resolvectl` in that machine show what Quillon made of it: start a shell as the before script.
#
# Adapter 1 reaches one of two networks that are both 192.168.1.1 with DHCP: "home", which
# profile 1 "Home" belongs to, and a café's, which is another router (another MAC address). The
# command that moves it to the other network is printed at start (scripts/sandbox.sh --move
# WORK NETWORK, from another terminal): the tray then asks to apply Home on arriving home, and
# `quillon --which` names the profile of the network seen.
#
# Without arguments the main window opens. Without DISPLAY (or WAYLAND_DISPLAY) Quillon runs
# headless and prints its result lines. The sample profiles: 0 "Office" (static, adapter 0),
# 1 "Home" (DHCP, adapter 1), 2 "Lab" (PC name, workgroup, DNS domain), 3 "Office proxy" (the
# desktop's proxy only; with QUILLON_SANDBOX_GNOME=1 a GNOME session's, printed at the end),
# 4 "Office IPv6" (a static IPv6 address, gateway and DNS server on adapter 0, whose far end
# is that gateway).
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/failure-report.sh"
build=${QUILLON_BUILD_DIR:-$top/build}
quillon=$build/src/app/quillon
# shellcheck source=private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=nm-bed.sh
source "$top/scripts/nm-bed.sh"
# shellcheck source=polkit-bed.sh
source "$top/scripts/polkit-bed.sh"
# shellcheck source=routers.sh
source "$top/scripts/routers.sh"

readonly ADAPTER0=quillon0 PEER0=qpeer0 PEER1=qpeer1
readonly HOME_MAC=02:00:00:00:0B:01 CAFE_MAC=02:00:00:00:0C:01
# The office's IPv6 network behind adapter 0 (a documentation prefix); its far end is ::1.
readonly OFFICE6_PREFIX=2001:db8:77
ADAPTER1=quillon1 HOME_DEVICE=1
if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
  ADAPTER1=$NM_UNMANAGED HOME_DEVICE=0
fi

write_settings() {
  cat >"$1" <<EOF
[Settings]
Language=en
Devices=2
[Device0]
Caption=[00000000] $ADAPTER0
SettingID={$ADAPTER0}
[Device1]
Caption=[00000001] $ADAPTER1
SettingID={$ADAPTER1}
[0]
name=Office
ShowInTray=1
DeviceID=0
$(static_profile_keys 255.255.255.0)
[1]
name=Home
ShowInTray=1
DeviceID=$HOME_DEVICE
chkIP=1
IPradio=0
chkDNS=1
DNSradio=0
$([ -n "${QUILLON_SANDBOX_NM:-}" ] || echo "Networks=gateway=192.168.1.1;gatewayMac=$HOME_MAC")
[2]
name=Lab
ShowInTray=1
DeviceID=0
chkIP=0
chkDNS=0
chkComputername=1
ComputerName=lab-pc
chkWorkgroup=1
Workgroup=LABGROUP
chkDNSDomain=1
DNSDomain=lab.example
[3]
name=Office proxy
ShowInTray=1
DeviceID=0
chkIP=0
chkDNS=0
chkProxy=1
ProxyMode=1
ProxyServer=proxy.office.example:3128
ProxyOverride=localhost;*.office.example
[4]
name=Office IPv6
ShowInTray=1
DeviceID=0
chkIP=0
chkDNS=0
chkIPv6=1
IPv6Method=manual
IPv6List=$OFFICE6_PREFIX::10/64|
IPv6Gateway=$OFFICE6_PREFIX::1
IPv6GatewayMetric=0
IPv6DNSList=$OFFICE6_PREFIX::53|
EOF
}

# QUILLON_SANDBOX_GNOME=1: a GNOME session's settings of its own (a private session bus with
# dconf on it, its files under the sandbox's work folder), whose proxy is printed when Quillon
# ends, e.g. after profile 3 "Office proxy".
gnome_session_up() {
  local work=$1
  mkdir -p "$work/gnome/config" "$work/gnome/runtime"
  chmod 700 "$work/gnome/runtime"
  export XDG_CONFIG_HOME=$work/gnome/config XDG_RUNTIME_DIR=$work/gnome/runtime
  export GSETTINGS_BACKEND=dconf
  DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address)
  export DBUS_SESSION_BUS_ADDRESS
  echo "sandbox: a GNOME session's settings on $DBUS_SESSION_BUS_ADDRESS" >&2
}

gnome_proxy_report() {
  local schema key
  for schema in org.gnome.system.proxy org.gnome.system.proxy.http; do
    for key in mode ignore-hosts host port; do
      gsettings writable "$schema" "$key" >/dev/null 2>&1 || continue
      echo "sandbox: gsettings get $schema $key: $(gsettings get "$schema" "$key")" >&2
    done
  done
}

ensure_built() {
  local tool missing=0
  for tool in cmake ninja unshare nsenter ip dnsmasq; do
    command -v "$tool" >/dev/null 2>&1 || missing=1
  done
  command -v dhclient >/dev/null 2>&1 || command -v udhcpc >/dev/null 2>&1 || missing=1
  # The first build also needs the libraries, which no command shows.
  if [ "$missing" -eq 1 ] || [ ! -d "$build" ]; then
    bash "$top/scripts/install-deps.sh"
  fi
  # Only the program and what it starts or loads; the tests are not built for the sandbox. A
  # build of someone else's (one this user cannot write) is run as it is.
  if [ ! -d "$build" ]; then
    echo "sandbox: the first build takes a few minutes (about 4 on 2 cores)" >&2
  elif [ ! -w "$build" ]; then
    [ -x "$quillon" ] || { echo "sandbox: $quillon is not built, and $build is not ours" >&2; exit 1; }
    return 0
  fi
  bash "$top/scripts/build.sh" quillon quillon-apply-helper quillon-restore-watcher
}

# The window system's sockets and cookie may sit below /run/user; keep them reachable.
keep_desktop_sockets() {
  local work=$1
  local host_runtime=${XDG_RUNTIME_DIR:-}
  [ -n "$host_runtime" ] && [ -d "$host_runtime" ] || return 0
  mkdir -p "$work/host-runtime"
  mount --bind "$host_runtime" "$work/host-runtime"
  if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ]; then
    export WAYLAND_DISPLAY=$work/host-runtime/$WAYLAND_DISPLAY
  fi
  if [ -n "${XAUTHORITY:-}" ] && [ "${XAUTHORITY#"$host_runtime"}" != "$XAUTHORITY" ]; then
    export XAUTHORITY=$work/host-runtime${XAUTHORITY#"$host_runtime"}
  fi
}

# HOME and the XDG folders point into the sandbox, so that nothing Quillon writes for the user
# (the autostart entry above all, which would start it against the real network at the next
# login) lands in the real home folder.
private_home() {
  local work=$1 home=$1/home
  # The X server's cookie is still read from the real home.
  if [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-}/.Xauthority" ]; then
    export XAUTHORITY=$HOME/.Xauthority
  fi
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache
}

readonly SANDBOX_USER=quillon-user SANDBOX_PASSWORD=quillon

# polkit asks on the terminal when Quillon will run headless on one (its text agent needs the
# controlling terminal); otherwise nobody could answer, and the rule allows outright.
polkit_answer() {
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -t 0 ] && { : </dev/tty; } 2>/dev/null; then
    echo AUTH_SELF_KEEP
  else
    echo YES
  fi
}

# The account, its home, the program and its helper where the account may run them (the helper
# in a folder only root may change, since it runs as root), and polkit with our action.
as_user_setup() {
  local work=$1 answer
  polkit_bed_user "$SANDBOX_USER" "$SANDBOX_PASSWORD"
  chmod 755 "$work"
  mkdir -p "$work/user-runtime"
  programs_for_every_account "$quillon" "$work/bin"
  if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$HOME/.Xauthority"
    export XAUTHORITY=$HOME/.Xauthority
  fi
  # The settings file is replaced as a whole, in a folder of the account's own.
  mkdir -p "$work/config"
  mv "$QUILLON_SETTINGS" "$work/config/settings.ini"
  export QUILLON_SETTINGS=$work/config/settings.ini
  chown -R "$SANDBOX_USER:" "$HOME" "$work/user-runtime" "$work/config"
  chmod 700 "$work/user-runtime"
  polkit_bed_action "$work/bin/quillon-apply-helper" "$top/src/helper/org.quillon.apply.policy.in" \
    "$work"
  if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
    # NetworkManager's and the resolver's own actions: Quillon calls them as the user.
    cp "$NM_BED_RESOLVED_ROOT"/usr/share/polkit-1/actions/*.policy /usr/share/polkit-1/actions/
  else
    nm_bed_start_bus "$work"
  fi
  answer=$(polkit_answer)
  polkit_bed_polkitd "$work" "$(cat <<RULES
polkit.addRule(function(action, subject) {
    if (subject.user != "$SANDBOX_USER")
        return polkit.Result.NOT_HANDLED;
    if (action.id == "org.quillon.apply"
        || action.id.indexOf("org.freedesktop.NetworkManager.") == 0
        || action.id.indexOf("org.freedesktop.resolve1.") == 0
        || action.id.indexOf("org.freedesktop.hostname1.") == 0)
        return polkit.Result.$answer;
});
RULES
)"
  if [ "$answer" = YES ]; then
    echo "sandbox: polkit allows $SANDBOX_USER to change the network outright (a desktop's" \
         "agent would ask for the password here)" >&2
  else
    echo "sandbox: polkit asks on this terminal for $SANDBOX_USER's password:" \
         "$SANDBOX_PASSWORD" >&2
  fi
}

run_as_user() {
  local work=$1 variable
  shift
  local environment=(PATH=/usr/bin:/bin HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME"
    XDG_DATA_HOME="$XDG_DATA_HOME" XDG_STATE_HOME="$XDG_STATE_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME"
    XDG_RUNTIME_DIR="$work/user-runtime" QUILLON_SETTINGS="$QUILLON_SETTINGS")
  for variable in DISPLAY XAUTHORITY TERM LANG LC_ALL QT_QPA_PLATFORM; do
    [ -z "${!variable:-}" ] || environment+=("$variable=${!variable}")
  done
  echo "sandbox: Quillon runs as $SANDBOX_USER (uid $(id -u "$SANDBOX_USER")), no account stored" >&2
  setpriv --reuid="$SANDBOX_USER" --regid="$SANDBOX_USER" --init-groups --inh-caps=-all \
    env -i "${environment[@]}" "$work/bin/quillon" "$@"
}

inside() {
  local work=$1
  shift
  # Without a session of its own, the sandbox shares the terminal with Quillon: each job in a
  # process group of its own keeps Ctrl+C (which restores a trial) away from the daemons.
  if [ -n "${QUILLON_SANDBOX_AS_USER:-}" ] && [ -t 0 ]; then
    set -m
  fi
  if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
    keep_desktop_sockets "$work"
    private_home "$work"
    nm_bed_up "$work"
    echo "sandbox: $ADAPTER0 managed by NetworkManager (DHCP from 10.77.0.254)," \
         "$ADAPTER1 unmanaged" >&2
  else
    private_etc "$work"
    keep_desktop_sockets "$work"
    private_home "$work"
    hide_host_services "$work"
    start_peer_namespace
    add_veth "$ADAPTER0" "$PEER0" 10.77.0.1/24
    # Without duplicate detection the gateway answers at once.
    in_peer ip addr add "$OFFICE6_PREFIX::1/64" dev "$PEER0" nodad
    start_router "$work" home "$HOME_MAC" home.test
    start_router "$work" cafe "$CAFE_MAC" cafe.test
    add_routed_adapter "$ADAPTER1" "$PEER1"
    move_peer_to "$work" "$PEER1" home
    # An address of its own to start with, so that Home (DHCP) is not in effect yet.
    ip addr add 192.168.1.60/24 dev "$ADAPTER1"
    ip route add default via 192.168.1.1 dev "$ADAPTER1"
    echo "sandbox: adapters $ADAPTER0 (static) and $ADAPTER1 (192.168.1.60, at home)" >&2
    echo "sandbox: to move $ADAPTER1 to the café's 192.168.1.1 (another router) and back:" \
         "$0 --move $work cafe | home" >&2
  fi
  export QUILLON_SETTINGS=$work/settings.ini
  [ -z "${QUILLON_SANDBOX_GNOME:-}" ] || gnome_session_up "$work"
  [ -z "${QUILLON_SANDBOX_AS_USER:-}" ] || as_user_setup "$work"
  echo "sandbox: settings in $QUILLON_SETTINGS" >&2
  local status=0
  if [ -n "${QUILLON_SANDBOX_AS_USER:-}" ]; then
    run_as_user "$work" "$@" || status=$?
  else
    "$quillon" "$@" || status=$?
  fi
  [ -z "${QUILLON_SANDBOX_GNOME:-}" ] || gnome_proxy_report
  echo "sandbox: Quillon ended with status $status; what it changed is gone" >&2
  return "$status"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  status=0
  inside "$@" || status=$?
  # This shell is the PID namespace's first process: when it ends, the kernel ends the DHCP
  # server, the DHCP clients and everything else that runs in the sandbox.
  exit "$status"
fi

# --move WORK NETWORK: into the running sandbox's namespaces (those of its first process, the
# PID namespace's too: the routers are known by their pids there), then the adapter's far end
# goes to that network's router.
if [ "${1:-}" = "--move" ]; then
  holder=$(pgrep -o -f "^unshare .* --inside $2( |$)") && first=$(pgrep -o -P "$holder") \
    || { echo "sandbox: no sandbox runs in $2" >&2; exit 1; }
  exec nsenter -t "$first" --user --net --mount --pid --preserve-credentials \
    bash -c 'source "$1/scripts/private-machine.sh"; source "$1/scripts/routers.sh";
             move_peer_to "$2" "$3" "$4" && echo "sandbox: $3 now reaches the $4 network"' \
    - "$top" "$2" "$PEER1" "$3"
fi

if [ "${1:-}" = "--as-user" ]; then
  shift
  if [ "$(id -u)" -ne 0 ]; then
    echo "sandbox: --as-user needs root: pkexec is set-user-ID root, which a user namespace" \
         "of an ordinary user cannot run" >&2
    exit 1
  fi
  export QUILLON_SANDBOX_AS_USER=1
fi

ensure_built
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-sandbox.XXXXXX")
# The overlay leaves its work folder without any permission (the kernel makes it so); it is
# ours, so the permission comes back before the removal.
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
write_settings "$work/settings.ini"
# The PID namespace ends the DHCP clients Quillon started together with the sandbox. The
# sandbox ends with Quillon's status, which is no failure of the sandbox's own.
status=0
if [ -n "${QUILLON_SANDBOX_AS_USER:-}" ]; then
  # Without a user namespace (set-user-ID root must work) and without a new session, so that
  # polkit's text agent finds this terminal.
  [ -z "${QUILLON_SANDBOX_NM:-}" ] || export NM_BED_AUTH_POLKIT=true
  unshare --mount --net --uts --pid --fork --mount-proc --propagation private \
    bash "$0" --inside "$work" "$@" || status=$?
elif [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
  nm_bed_rerun "$0" "$work" "$@" || status=$?
else
  rerun_in_private_machine "$work" "$@" || status=$?
fi
exit "$status"
