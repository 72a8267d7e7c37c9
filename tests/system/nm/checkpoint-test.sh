#!/usr/bin/env bash
# Trials on an adapter NetworkManager manages, on the private daemons of scripts/nm-bed.sh: the
# adapter is kept in a NetworkManager checkpoint, so that no answer (or quillon killed during
# the countdown) brings the user's own connection back with its addresses and nothing of the
# rejected values in its settings, and Keep leaves the profile's values up with no checkpoint
# left behind; a power cut during the countdown never brings the trial's values up. The user's
# keyfile stays as it is throughout. Host name changes go through the snapshot and the watcher
# as on an unmanaged adapter.
# Usage: checkpoint-test.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=../../../scripts/nm-bed.sh
source "$top/scripts/nm-bed.sh"
# shellcheck source=../activation/checks.sh
source "$top/tests/system/activation/checks.sh"
# shellcheck source=../rollback/on-terminal.sh
source "$top/tests/system/rollback/on-terminal.sh"

readonly SECONDS_TO_KEEP=10 NM=org.freedesktop.NetworkManager NM_PATH=/org/freedesktop/NetworkManager

write_settings() {
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
AskToKeep=1
AskToKeepSeconds=$SECONDS_TO_KEEP
Devices=1
[Device0]
SettingID={$NM_ADAPTER}
[1]
name=Trial
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|
chkComputername=1
ComputerName=trial-pc
[2]
name=Trial IPv6
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.1|
chkIPv6=1
IPv6Method=manual
IPv6List=fd77::10/64|
IPv6Gateway=fd77::1
IPv6GatewayMetric=5
IPv6DNSList=fd77::53|
INI
}

# nmcli -g writes a colon in a value as "\:".
active_on_adapter() { nmcli -g GENERAL.CONNECTION device show "$NM_ADAPTER" | sed 's/\\:/:/g'; }
adapter_state() {
  active_on_adapter
  ip -4 -o addr show dev "$NM_ADAPTER" | awk '{print $4}'
  ip -4 route show default dev "$NM_ADAPTER"
  resolvectl dns "$NM_ADAPTER" | sed 's/^[^:]*: *//'
  hostname
}
checkpoints() { busctl get-property "$NM" "$NM_PATH" "$NM" Checkpoints; }
quillon_connections() { nmcli -g NAME connection show | grep '^Quillon: ' || true; }
users_settings() { nmcli -g ipv4.method,ipv4.addresses,ipv4.gateway,ipv4.dns connection show "Wired office"; }
users_ipv6() {
  nmcli -g ipv6.method,ipv6.addresses,ipv6.gateway,ipv6.dns connection show "Wired office"
  ip -6 -o addr show dev "$NM_ADAPTER" scope global | awk '{print $4}'
  ip -6 route show default dev "$NM_ADAPTER" | awk '{print $3, $5}'
  resolvectl dns "$NM_ADAPTER" | sed 's/^[^:]*: *//'
}
keyfile_sum() { sha256sum "$1/nm/connections/Wired office.nmconnection" | cut -d' ' -f1; }

# The user's own static connection up as stored (a kept trial left its values in memory), the
# host name set.
set_start_state() {
  local work=$1
  nmcli connection modify "Wired office" ipv4.method manual ipv4.addresses 10.77.0.99/24 \
    ipv4.gateway 10.77.0.254 ipv4.dns 10.77.0.254 >/dev/null
  nmcli connection up "Wired office" >/dev/null
  keyfile=$(keyfile_sum "$work")
  hostname before-pc
  echo before-pc >/etc/hostname
  # hostnamed ends after 30 s without requests; the bed has no bus activation to bring it back.
  nm_bus_has org.freedesktop.hostname1 || nm_bed_start_hostnamed "$work"
  nm_wait_for "the user's connection" 30 \
    bash -c "ip -4 -o addr show dev $NM_ADAPTER | grep -q 10.77.0.99/24"
}

# The rollback waits for the old connection to come up again: a little more time than the
# countdown alone.
on_terminal() {
  local work=$1 answer=$2
  shift 2
  quillon_on_terminal "$work" "$work/trial.out" $((SECONDS_TO_KEEP + 10)) "$answer" "$@"
}

expect_as_before() {
  local what=$1 before=$2
  expect_equal "$what: the user's connection with its addresses, route, DNS and host name" \
    "$before" "$(adapter_state)"
  expect_equal "$what: nothing of the rejected values in its settings" \
    $'manual\n10.77.0.99/24\n10.77.0.254\n10.77.0.254' "$(users_settings)"
  expect_equal "$what: no connection of ours" "" "$(quillon_connections)"
  expect_equal "$what: no checkpoint left" "ao 0" "$(checkpoints)"
  expect_equal "$what: the user's keyfile" "$keyfile" "$(keyfile_sum "$bed_work")"
}

test_no_answer_brings_the_users_connection_back() {
  local work=$1 before
  set_start_state "$work"
  before=$(adapter_state)
  on_terminal "$work" "" -as 1
  expect_match "no answer: the trial was up" 'IP \+ Subnet Mask: OK' "$work/trial.out"
  expect_as_before "no answer" "$before"
  for line in "IP \+ Subnet Mask: Restored" "Default Gateway: Restored" "DNS Server: Restored" \
              "PC Name: Restored"; do
    expect_match "no answer: restored lines" "$line" "$work/trial.out"
  done
}

test_keep_leaves_the_profiles_connection() {
  local work=$1
  set_start_state "$work"
  on_terminal "$work" $'\r' -as 1
  expect_match "Keep: exit status" 'status=0' "$work/trial.out"
  expect_equal "Keep: the user's connection" "Wired office" "$(active_on_adapter)"
  expect_equal "Keep: its address" "10.77.0.10/24" \
    "$(ip -4 -o addr show dev "$NM_ADAPTER" | awk '{print $4}')"
  expect_equal "Keep: host name" trial-pc "$(hostname)"
  expect_equal "Keep: no checkpoint to roll back later" "ao 0" "$(checkpoints)"
}

test_killed_quillon_is_rolled_back_by_networkmanager() {
  local work=$1 before pid tries=0
  set_start_state "$work"
  before=$(adapter_state)
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    QUILLON_SETTINGS="$work/settings.ini" "$QUILLON" -as 1 </dev/null >"$work/killed.out" 2>&1 &
  pid=$!
  until grep -q 'Keep these settings' "$work/killed.out"; do
    tries=$((tries + 1)); [ "$tries" -lt 600 ] || break; sleep 0.1
  done
  expect_equal "before the kill: the profile's address" "10.77.0.10/24" \
    "$(ip -4 -o addr show dev "$NM_ADAPTER" | awk '{print $4}')"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  # NetworkManager's own time is the question's and a margin; then the old connection comes up.
  nm_wait_for "NetworkManager's rollback" $((SECONDS_TO_KEEP + 40)) \
    bash -c "[ \"\$(nmcli -g GENERAL.CONNECTION device show $NM_ADAPTER)\" = 'Wired office' ] \
             && [ \"\$(busctl get-property $NM $NM_PATH $NM Checkpoints)\" = 'ao 0' ] \
             && [ \"\$(hostname)\" = before-pc ] \
             && ip -4 -o addr show dev $NM_ADAPTER | grep -q 10.77.0.99/24" || true
  expect_as_before "after the kill" "$before"
}

# Power lost during the countdown: quillon, its watcher and NetworkManager end at once, the
# runtime folder and the link's addresses with them. The next start brings the user's
# connection as stored, never the trial's values.
test_power_cut_during_a_trial_brings_the_users_connection() {
  local work=$1 pid watcher tries=0
  set_start_state "$work"
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    QUILLON_SETTINGS="$work/settings.ini" "$QUILLON" -as 1 </dev/null >"$work/killed.out" 2>&1 &
  pid=$!
  until grep -q 'Keep these settings' "$work/killed.out"; do
    tries=$((tries + 1)); [ "$tries" -lt 600 ] || break; sleep 0.1
  done
  watcher=$(pgrep -f -- "quillon-restore-watcher $XDG_RUNTIME_DIR/" || true)
  kill -9 "$pid" $watcher "$nm_pid"
  wait "$pid" "$nm_pid" 2>/dev/null || true
  rm -rf /run/NetworkManager "$XDG_RUNTIME_DIR/quillon"
  ip -4 addr flush dev "$NM_ADAPTER"
  ip -4 route flush dev "$NM_ADAPTER"
  nm_bed_start_nm "$work"
  nm_wait_for "the user's connection after the power cut" 30 \
    bash -c "ip -4 -o addr show dev $NM_ADAPTER | grep -q 10.77.0.99/24" || true
  expect_equal "after a power cut: the user's connection" "Wired office" "$(active_on_adapter)"
  expect_equal "after a power cut: its address" "10.77.0.99/24" \
    "$(ip -4 -o addr show dev "$NM_ADAPTER" | awk '{print $4}')"
  expect_equal "after a power cut: its settings" $'manual\n10.77.0.99/24\n10.77.0.254\n10.77.0.254' \
    "$(users_settings)"
  expect_equal "after a power cut: the user's keyfile" "$keyfile" "$(keyfile_sum "$work")"
  expect_equal "after a power cut: no checkpoint" "ao 0" "$(checkpoints)"
}

test_try_keeps_with_enter_and_restores_at_the_end_of_time() {
  local work=$1 before
  set_start_state "$work"
  on_terminal "$work" $'\r' --try 1 "$SECONDS_TO_KEEP"
  expect_match "--try with Enter: exit status" 'status=0' "$work/trial.out"
  expect_equal "--try with Enter: the profile's address" "10.77.0.10/24" \
    "$(ip -4 -o addr show dev "$NM_ADAPTER" | awk '{print $4}')"
  expect_equal "--try with Enter: no checkpoint left" "ao 0" "$(checkpoints)"

  set_start_state "$work"
  before=$(adapter_state)
  on_terminal "$work" "" --try 1 "$SECONDS_TO_KEEP"
  expect_match "--try at the end of time: exit status" 'status=3' "$work/trial.out"
  expect_as_before "--try at the end of time" "$before"
}

# The user's own static IPv6, replaced by the profile's during the trial, comes back with the
# checkpoint: in the connection's settings, the kernel and systemd-resolved.
test_no_answer_brings_the_users_ipv6_back() {
  local work=$1 before
  nmcli connection modify "Wired office" ipv6.method manual ipv6.addresses fd77::99/64 \
    ipv6.gateway fd77::fe ipv6.dns fd77::54 >/dev/null
  set_start_state "$work"
  nm_wait_for "the user's IPv6" 10 bash -c "ip -6 -o addr show dev $NM_ADAPTER | grep -q fd77::99/64"
  before=$(users_ipv6)
  on_terminal "$work" "" -as 2
  expect_match "IPv6 trial: the profile's IPv6 was up" 'IPv6: OK' "$work/trial.out"
  nm_wait_for "the user's IPv6 back" 10 bash -c "ip -6 -o addr show dev $NM_ADAPTER | grep -q fd77::99/64" \
    || true
  expect_equal "IPv6 trial without an answer: the user's IPv6" "$before" "$(users_ipv6)"
  expect_equal "IPv6 trial without an answer: no checkpoint left" "ao 0" "$(checkpoints)"
  expect_equal "IPv6 trial without an answer: the user's keyfile" "$keyfile" "$(keyfile_sum "$work")"
}

test_refused_checkpoint_starts_nothing() {
  local work=$1 device before out status=0
  set_start_state "$work"
  before=$(adapter_state)
  device=$(busctl call "$NM" "$NM_PATH" "$NM" GetDeviceByIpIface s "$NM_ADAPTER" | awk '{print $2}' | tr -d '"')
  busctl call "$NM" "$NM_PATH" "$NM" CheckpointCreate aouu 1 "$device" 120 0 >"$work/other-checkpoint"
  out=$(run_quillon "$work" --try 1 "$SECONDS_TO_KEEP" </dev/null) || status=$?
  expect_equal "a checkpoint refused: exit status" 1 "$status"
  expect_line "a checkpoint refused: error line" "IP + Subnet Mask: Error" "$out"
  grep -q "NetworkManager keeps no checkpoint of $NM_ADAPTER" "$work/quillon.err" \
    || fail "a checkpoint refused: no message saying so: $(cat "$work/quillon.err")"
  expect_equal "a checkpoint refused: nothing changed" "$before" "$(adapter_state)"
  expect_equal "a checkpoint refused: nothing in the user's settings" \
    $'manual\n10.77.0.99/24\n10.77.0.254\n10.77.0.254' "$(users_settings)"
  busctl call "$NM" "$NM_PATH" "$NM" CheckpointDestroy o \
    "$(awk '{print $2}' "$work/other-checkpoint" | tr -d '"')"
}

inside() {
  local work=$1
  bed_work=$work
  nm_bed_up "$work"
  export HOME=$work/home
  mkdir -p "$HOME"
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Wired office" \
    ipv4.method manual ipv4.addresses 10.77.0.99/24 ipv4.gateway 10.77.0.254 \
    ipv4.dns 10.77.0.254 >/dev/null
  test_no_answer_brings_the_users_connection_back "$work"
  test_keep_leaves_the_profiles_connection "$work"
  test_killed_quillon_is_rolled_back_by_networkmanager "$work"
  test_power_cut_during_a_trial_brings_the_users_connection "$work"
  test_try_keeps_with_enter_and_restores_at_the_end_of_time "$work"
  test_refused_checkpoint_starts_nothing "$work"
  test_no_answer_brings_the_users_ipv6_back "$work"
  [ "$failures" -eq 0 ] || { echo "--- last output"; cat "$work"/trial.out "$work"/killed.out 2>/dev/null; }
  report
}

if [ "${1:-}" = "--inside" ]; then
  export QUILLON=$3
  inside "$2"
  exit
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm-checkpoint.XXXXXX")
write_settings "$work"
nm_bed_run_test "$0" "$work" "$1"
