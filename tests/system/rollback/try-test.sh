#!/usr/bin/env bash
# quillon --try N SECONDS in fresh user, network, mount, UTS and PID namespaces: Enter on a
# terminal keeps the profile; no answer, or quillon killed during the countdown, brings back
# the addresses, routes, DNS, host name and smb.conf lines from before.
# Usage: try-test.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"
# shellcheck source=on-terminal.sh
source "$here/on-terminal.sh"

write_settings() {
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Trial
DeviceID=0
$(static_profile_keys 255.255.0.0)
chkWINS=1
WINSList=10.77.0.61|10.77.0.62|
chkWorkgroup=1
Workgroup=TRIALWG
chkComputername=1
ComputerName=trial-pc
INI
}

machine_state() {
  addresses; gateways; grep -E '^(nameserver|search)' /etc/resolv.conf; hostname
  grep -E 'workgroup|wins server' /etc/samba/smb.conf | sed 's/^[[:space:]]*//'
}

set_start_state() {
  ip addr flush dev "$ADAPTER"
  ip addr add 10.77.0.99/24 dev "$ADAPTER"
  ip route replace default via 10.77.0.254 dev "$ADAPTER" metric 5
  printf 'nameserver 10.77.0.254\n' >/etc/resolv.conf
  # Longer than a NetBIOS name and of more labels: it comes back whole.
  hostname before-the-trial.office.example
  echo before-the-trial.office.example >/etc/hostname
  printf '[global]\n   workgroup = BEFORE\n   wins server = 10.77.0.60\n' >/etc/samba/smb.conf
}

test_enter_keeps() {
  local work=$1
  set_start_state
  quillon_on_terminal "$work" "$work/try.out" 10 $'\r' --try 1 10
  expect_match "Enter keeps: exit status" 'status=0' "$work/try.out"
  expect_equal "Enter keeps: addresses" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses)"
  expect_equal "Enter keeps: host name" trial-pc "$(hostname)"
}

test_no_answer_restores() {
  local work=$1 before
  set_start_state
  before=$(machine_state)
  quillon_on_terminal "$work" "$work/try.out" 10 "" --try 1 10
  expect_match "no answer: exit status" 'status=3' "$work/try.out"
  expect_equal "no answer: machine as before" "$before" "$(machine_state)"
  expect_match "no answer: restored lines" 'IP \+ Subnet Mask: Restored' "$work/try.out"
}

test_killed_quillon_is_restored_by_the_watcher() {
  local work=$1 before pid tries=0
  set_start_state
  before=$(machine_state)
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    QUILLON_SETTINGS="$work/settings.ini" "$QUILLON" --try 1 10 </dev/null >"$work/killed.out" 2>&1 &
  pid=$!
  until grep -q 'Keep these settings' "$work/killed.out"; do
    tries=$((tries + 1)); [ "$tries" -lt 300 ] || break; sleep 0.1
  done
  expect_equal "before the kill: addresses applied" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses)"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  tries=0
  until [ "$(machine_state)" = "$before" ] || [ "$tries" -gt 300 ]; do sleep 0.1; tries=$((tries + 1)); done
  expect_equal "after the kill: machine as before" "$before" "$(machine_state)"
}

inside() {
  local work=$1
  private_machine "$work"
  add_adapter
  test_enter_keeps "$work"
  test_no_answer_restores "$work"
  test_killed_quillon_is_restored_by_the_watcher "$work"
  [ "$failures" -eq 0 ] || { echo "--- last output"; cat "$work"/try.out "$work"/killed.out; }
  report
}

run_in_sandbox "$@"
