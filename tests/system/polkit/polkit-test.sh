#!/usr/bin/env bash
# A user without rights applies a profile through the real pkexec and polkitd, on a private
# system bus inside fresh mount, network, UTS and PID namespaces: a polkit rule that allows the
# action, then one that denies it; one that wants the user's own password, typed into polkit's
# text agent on a terminal (and refused without one), asked once per activation and once per
# restore, as the policy keeps no authorization. Then bad requests, and requests in turn, go
# straight into the apply helper.
# Usage: polkit-test.sh QUILLON HELPER POLICY_TEMPLATE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"
# shellcheck source=terminal.sh
source "$here/terminal.sh"
# shellcheck source=../../../scripts/nm-bed.sh
source "$here/../../../scripts/nm-bed.sh"
# shellcheck source=../../../scripts/polkit-bed.sh
source "$here/../../../scripts/polkit-bed.sh"

readonly USER_NAME=qlpolkit USER_PASSWORD=quillon-test

write_settings() {
  mkdir -p "$1/config"
  cat >"$1/config/settings.ini" <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Office
DeviceID=0
$(static_profile_keys 255.255.0.0)
chkWINS=1
WINSList=10.77.0.61|10.77.0.62|
chkWorkgroup=1
Workgroup=OFFICEWG
[2]
name=Terminal
DeviceID=0
chkIP=0
chkDNS=0
chkWorkgroup=1
Workgroup=TTYWG
chkDNSDomain=1
DNSDomain=tty.example
[3]
name=Trial
DeviceID=0
chkIP=1
IPradio=1
IPList=10.20.30.40:255.255.0.0|
GatewayList=10.20.0.1|
INI
}

# The program and its helper where the account may run them.
install_programs() {
  local work=$1
  mkdir -p "$work/bin"
  cp "$QUILLON" "$work/bin/quillon"
  cp "$HELPER" "$work/bin/quillon-apply-helper"
  cp "$(dirname "$QUILLON")/quillon-restore-watcher" "$work/bin/"
  chmod 755 "$work" "$work/bin" "$work/bin/quillon" "$work/bin/quillon-apply-helper" \
    "$work/bin/quillon-restore-watcher"
}

# In the foreground of the caller's terminal (if any), where polkit's text agent may read it.
run_as_user() {
  local work=$1
  shift
  setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --init-groups --inh-caps=-all \
    env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$work/user-runtime" QUILLON_SETTINGS="$work/config/settings.ini" \
    timeout --foreground 60 "$@"
}

machine_state() { addresses; gateways; cat /etc/resolv.conf /etc/samba/smb.conf; hostname; }

test_denied_changes_nothing() {
  local work=$1 out status=0 before
  polkit_bed_polkitd "$work" "$(polkit_bed_rule org.quillon.apply NO)"
  before=$(machine_state)
  out=$(run_as_user "$work" "$work/bin/quillon" -as 1 2>"$work/denied.err") || status=$?
  expect_equal "exit status when denied" 1 "$status"
  expect_line "output when denied" "IP + Subnet Mask: Error" "$out"
  expect_match "the reason" 'not authorized' "$work/denied.err"
  expect_equal "machine unchanged when denied" "$before" "$(machine_state)"
}

test_allowed_applies_the_profile() {
  local work=$1 out status=0
  polkit_bed_polkitd "$work" "$(polkit_bed_rule org.quillon.apply YES)"
  out=$(run_as_user "$work" "$work/bin/quillon" -as 1 2>"$work/allowed.err") || status=$?
  expect_equal "exit status when allowed" 0 "$status"
  expect_equal "addresses" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses)"
  expect_equal "default routes" $'10.77.0.1 1\n10.77.0.2 2\n10.77.0.3 3' "$(gateways)"
  expect_equal "name servers" $'nameserver 10.77.0.53\nnameserver 10.77.0.54\nnameserver 10.77.0.55' \
    "$(grep '^nameserver' /etc/resolv.conf)"
  expect_match "smb.conf workgroup" '^\s*workgroup\s*=\s*OFFICEWG\s*$' /etc/samba/smb.conf
  expect_match "smb.conf wins server" '^\s*wins server\s*=\s*10\.77\.0\.61[ ,]+10\.77\.0\.62\s*$' \
    /etc/samba/smb.conf
  for line in "IP + Subnet Mask: OK" "Default Gateway: OK" "DNS Server: OK" "Workgroup: OK" \
              "WINS: OK"; do
    expect_line "output when allowed" "$line" "$out"
  done
  [ "$status" -eq 0 ] || cat "$work/allowed.err"
}

# A trial of a user without rights puts back through the helper what a bare `ip` left: an
# address without a broadcast address and a default route of metric 0.
test_a_trial_comes_back_exactly() {
  local work=$1 before status=0
  polkit_bed_polkitd "$work" "$(polkit_bed_rule org.quillon.apply YES)"
  ip addr flush dev "$ADAPTER"
  ip addr add 10.77.0.99/24 dev "$ADAPTER"
  ip route add default via 10.77.0.254 dev "$ADAPTER"
  before=$(ip -4 addr show dev "$ADAPTER"; ip -4 route show)
  run_as_user "$work" "$work/bin/quillon" --try 3 10 </dev/null >"$work/trial.out" \
    2>"$work/trial.err" || status=$?
  expect_equal "trial as a user: exit status" 3 "$status"
  expect_match "trial as a user: restored" '^Default Gateway: Restored$' "$work/trial.out"
  expect_equal "trial as a user: the state from before" "$before" \
    "$(ip -4 addr show dev "$ADAPTER"; ip -4 route show)"
}

# Over SSH there is no desktop agent: polkit's text agent asks for the user's own password on
# the terminal; without a terminal nobody can be asked.
test_headless_asks_on_the_terminal() {
  local work=$1 status=0 before
  polkit_bed_polkitd "$work" "$(polkit_bed_rule org.quillon.apply AUTH_SELF)"
  before=$(machine_state)
  run_as_user "$work" setsid "$work/bin/quillon" -as 2 </dev/null >"$work/no-terminal.out" \
    2>"$work/no-terminal.err" || status=$?
  expect_equal "exit status without a terminal" 1 "$status"
  expect_line "output without a terminal" "Workgroup: Error" "$(cat "$work/no-terminal.out")"
  expect_match "the reason without a terminal" 'no terminal' "$work/no-terminal.err"
  expect_equal "machine unchanged without a terminal" "$before" "$(machine_state)"

  status=0
  export -f run_as_user
  export USER_NAME
  on_terminal_typing_password "$work/terminal.screen" "$USER_PASSWORD" \
    run_as_user "$work" "$work/bin/quillon" -as 2 || status=$?
  expect_equal "exit status on a terminal" 0 "$status"
  # Two groups, two requests to the helper, and the policy keeps no authorization: asked once.
  expect_equal "the text agent asked once for the activation" 1 \
    "$(grep -o 'Password:' "$work/terminal.screen" | wc -l)"
  expect_match "result on a terminal" 'Workgroup: OK' "$work/terminal.screen"
  expect_match "result on a terminal" 'DNS Domain: OK' "$work/terminal.screen"
  expect_match "smb.conf workgroup from a terminal" '^\s*workgroup\s*=\s*TTYWG\s*$' \
    /etc/samba/smb.conf
  expect_match "DNS domain from a terminal" '^search tty\.example$' /etc/resolv.conf
  [ "$status" -eq 0 ] || cat "$work/terminal.screen"
}

# A trial asks once for its activation and once for its restore, however many steps each has.
test_a_trial_asks_once_for_each_way() {
  local work=$1 status=0 before
  polkit_bed_polkitd "$work" "$(polkit_bed_rule org.quillon.apply AUTH_SELF)"
  ip addr flush dev "$ADAPTER"
  ip addr add 10.77.0.98/24 dev "$ADAPTER"
  ip route replace default via 10.77.0.253 dev "$ADAPTER"
  before=$(ip -4 addr show dev "$ADAPTER"; ip -4 route show)
  on_terminal_typing_password "$work/trial.screen" "$USER_PASSWORD" \
    run_as_user "$work" "$work/bin/quillon" --try 3 10 || status=$?
  expect_equal "trial on a terminal: exit status" 3 "$status"
  expect_match "trial on a terminal: restored" 'Default Gateway: Restored' "$work/trial.screen"
  expect_equal "trial on a terminal: asked once to apply, once to restore" 2 \
    "$(grep -o 'Password:' "$work/trial.screen" | wc -l)"
  expect_equal "trial on a terminal: the state from before" "$before" \
    "$(ip -4 addr show dev "$ADAPTER"; ip -4 route show)"
  [ "$status" -eq 3 ] || cat "$work/trial.screen"
}

# One helper takes the requests of one authorization in turn, each checked and answered on its
# own (a refused one answers every step: the refused step's code, 4294967292 "not applied" for
# the others); its status is the last one's.
test_one_helper_answers_requests_in_turn() {
  local work=$1 status=0 out
  out=$(printf '%s' $'quillon-apply 1\nadapter quillon0\nworkgroup TURNWG\nend\n' \
    $'quillon-apply 1\nadapter quillon0\nworkgroup TURN2WG\ndns-domain bad..domain\nend\n' |
    "$work/bin/quillon-apply-helper" 2>"$work/turns.err") || status=$?
  expect_equal "requests in turn: the replies" $'0\nstatus 0 %\n4294967292\n73\nstatus 1 step%202%20holds%20a%20value%20that%20cannot%20be%20applied%20%28code%2073%29' "$out"
  expect_equal "requests in turn: the last one's status" 1 "$status"
  expect_match "requests in turn: the first applied, the second not" '^\s*workgroup\s*=\s*TURNWG\s*$' \
    /etc/samba/smb.conf
}

# Each request as an attacker might send it: refused with a message and its own status (2 for a
# malformed request, 1 for a value or an adapter that is refused), the machine unchanged, also
# when only a later step is bad.
test_bad_requests_are_refused() {
  local work=$1 before name request status message expected
  local long_label thirty_three_steps
  long_label=$(printf 'a%.0s' $(seq 300))
  thirty_three_steps=$(printf 'dhcp\n%.0s' $(seq 33))
  local -A requests=(
    [unknown-version]=$'quillon-apply 2\nadapter quillon0\ndhcp\nend\n'
    [not-a-request]=$'#!/bin/sh\nreboot\n'
    [truncated]=$'quillon-apply 1\nadapter quillon0\nstatic 10.9.9.9 255.255.255.0\n'
    [five-octets]=$'quillon-apply 1\nadapter quillon0\nstatic 10.9.9.9.9 255.255.255.0\nend\n'
    [overlong-name]="quillon-apply 1"$'\n'"adapter quillon0"$'\n'"computer-name $long_label"$'\n'"end"$'\n'
    [long-host-label]="quillon-apply 1"$'\n'"adapter quillon0"$'\n'"computer-name ${long_label:0:64}"$'\n'"end"$'\n'
    [missing-adapter]=$'quillon-apply 1\nadapter nosuch0\ndhcp\nend\n'
    [path-as-adapter]=$'quillon-apply 1\nadapter ../../etc\ndhcp\nend\n'
    [path-as-workgroup]=$'quillon-apply 1\nadapter quillon0\nworkgroup ..%2F..%2Fetc%2Fpasswd\nend\n'
    [path-as-host-name]=$'quillon-apply 1\nadapter quillon0\ncomputer-name %2Fetc%2Fshadow\nend\n'
    [path-in-a-whole-host-name]=$'quillon-apply 1\nadapter quillon0\nhost-name pc.%2Fetc%2Fshadow\nend\n'
    [overlong-whole-host-name]="quillon-apply 1"$'\n'"adapter quillon0"$'\n'"host-name ${long_label:0:40}.${long_label:0:30}"$'\n'"end"$'\n'
    [line-in-a-domain]=$'quillon-apply 1\nadapter quillon0\ndns-domain a%0Anameserver%201.2.3.4\nend\n'
    [a-script]=$'quillon-apply 1\nadapter quillon0\nscript %2Ftmp%2Fx.sh\nend\n'
    [odd-pairs]=$'quillon-apply 1\nadapter quillon0\nstatic 10.9.9.9\nend\n'
    [later-bad-step]=$'quillon-apply 1\nadapter quillon0\nstatic 10.9.9.9 255.255.255.0\nworkgroup LATERWG\ndns-domain bad..domain\nend\n'
    [loopback]=$'quillon-apply 1\nadapter lo\nstatic 10.9.9.9 255.255.255.0\nend\n'
    [thirty-three-steps]="quillon-apply 1"$'\n'"adapter quillon0"$'\n'"$thirty_three_steps"$'\n'"end"$'\n'
    [fifteen-character-name]=$'quillon-apply 1\nadapter enx0123456789ab\ndhcp\nend\n'
  )
  # A decoded request whose value or adapter is refused ends with 1; anything else is malformed.
  local -A refused_values=([five-octets]=1 [long-host-label]=1 [missing-adapter]=1
    [path-as-workgroup]=1 [path-as-host-name]=1 [path-in-a-whole-host-name]=1
    [overlong-whole-host-name]=1 [later-bad-step]=1 [loopback]=1 [fifteen-character-name]=1)
  before=$(machine_state)
  for name in "${!requests[@]}"; do
    request=${requests[$name]}
    status=0
    message=$(printf "%s" "$request" | "$work/bin/quillon-apply-helper" 2>&1 >/dev/null) || status=$?
    expected=${refused_values[$name]:-2}
    expect_equal "bad request $name: exit status ($message)" "$expected" "$status"
    grep -q 'request refused: ' <<<"$message" || fail "bad request $name: no message, got [$message]"
    expect_equal "machine unchanged after bad request $name" "$before" "$(machine_state)"
  done
  [ ! -e /tmp/x.sh ] || fail "a script ran"
  expect_equal "loopback keeps its address" "127.0.0.1/8" \
    "$(ip -4 -o addr show dev lo | awk '{print $4}')"
}

# A restore puts back the whole host name, labels and all, not only its NetBIOS form.
test_whole_host_name_is_set() {
  local work=$1 status=0
  printf 'quillon-apply 1\nadapter quillon0\nhost-name before-restore-pc.lab.example\nend\n' |
    "$work/bin/quillon-apply-helper" >"$work/host-name.out" 2>&1 || status=$?
  expect_equal "whole host name: helper status" 0 "$status"
  expect_equal "whole host name: kernel's name" before-restore-pc.lab.example "$(hostname)"
}

if [ "${1:-}" != "--inside" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: pkexec is set-user-ID root, which needs a real root to set up the namespaces"
    exit 77
  fi
  for tool in pkexec dbus-daemon busctl setpriv useradd; do
    command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-polkit.XXXXXX")
  write_settings "$work"
  status=0
  unshare -mnup --fork --mount-proc --propagation private bash "$0" --inside "$work" "$@" || status=$?
  [ "$status" -eq 0 ] || { for log in "$work"/*.err "$work"/polkitd.log; do
    [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done; }
  rm -rf "$work"
  exit "$status"
fi

work=$2
export QUILLON=$3 HELPER=$4
policy_template=$5
private_machine "$work"
add_adapter
printf '[global]\n   server string = kept\n   workgroup = BEFORE\n' >/etc/samba/smb.conf
polkit_bed_user "$USER_NAME" "$USER_PASSWORD"
mkdir -p "$work/home" "$work/user-runtime"
chown -R "$USER_NAME:" "$work/home" "$work/user-runtime" "$work/config"
chmod 700 "$work/user-runtime"
install_programs "$work"
polkit_bed_action "$work/bin/quillon-apply-helper" "$policy_template" "$work"
nm_bed_start_bus "$work"
test_denied_changes_nothing "$work"
test_allowed_applies_the_profile "$work"
test_headless_asks_on_the_terminal "$work"
test_bad_requests_are_refused "$work"
test_whole_host_name_is_set "$work"
test_one_helper_answers_requests_in_turn "$work"
test_a_trial_comes_back_exactly "$work"
test_a_trial_asks_once_for_each_way "$work"
report
