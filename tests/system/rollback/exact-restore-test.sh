#!/usr/bin/env bash
# quillon --try against the real kernel from a table of starting states (a default route of
# metric 0 as ip leaves it, two default routes with metrics, no IPv4 at all, three addresses,
# DHCP), each once without an answer and once with quillon killed during the countdown: the
# adapter's addresses and the routing table come back as `ip -4 addr` and `ip -4 route` showed
# them before, and a trial without an answer ends with status 3.
# Usage: exact-restore-test.sh QUILLON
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
chkIP=1
IPradio=1
IPList=10.20.30.40:255.255.0.0|
GatewayList=10.20.0.1|
[2]
name=Lease
DeviceID=0
chkIP=1
IPradio=0
INI
}

# Addresses with their subnet's broadcast address, as ifupdown, DHCP clients and
# NetworkManager add them, and without any, as a bare `ip addr add` leaves them.
start_from() {
  local work=$1 state=$2
  ip addr flush dev "$ADAPTER"
  case $state in
    metric-0)
      ip addr add 10.77.0.99/24 dev "$ADAPTER"
      ip route add default via 10.77.0.254 dev "$ADAPTER" ;;
    two-routes)
      ip addr add 10.77.0.99/24 brd + dev "$ADAPTER"
      ip route add default via 10.77.0.254 dev "$ADAPTER" metric 5
      ip route add default via 10.77.0.253 dev "$ADAPTER" metric 10 ;;
    no-ipv4) ;;
    three-addresses)
      ip addr add 10.77.0.99/24 brd + dev "$ADAPTER"
      ip addr add 10.77.0.98/24 brd + dev "$ADAPTER"
      ip addr add 10.78.5.5/16 dev "$ADAPTER"
      ip route add default via 10.77.0.254 dev "$ADAPTER" metric 7 ;;
    dhcp)
      run_quillon "$work" -as 2 >/dev/null || true
      wait_for "a lease" 'ip -4 route show default dev "$ADAPTER" | grep -q .' ;;
  esac
}

# wait_for WHAT CONDITION: up to 60 s (a lease on a loaded machine takes its time).
wait_for() {
  local what=$1 condition=$2 tries=0
  until eval "$condition"; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { fail "$what did not come within 60 s"; return 1; }
    sleep 0.1
  done
}

no_answer() {
  local work=$1 state=$2 before=$3
  quillon_on_terminal "$work" "$work/$state.out" 10 "" --try 1 10
  expect_match "$state, no answer: exit status" 'status=3' "$work/$state.out"
  wait_for "$state, no answer: the state from before" '[ "$(ipv4_state)" = "$before" ]' ||
    expect_equal "$state, no answer: state" "$before" "$(ipv4_state)"
}

killed() {
  local work=$1 state=$2 before=$3 pid
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    QUILLON_SETTINGS="$work/settings.ini" "$QUILLON" --try 1 10 </dev/null \
    >"$work/$state.killed" 2>&1 &
  pid=$!
  wait_for "$state, killed: the question" \
    'grep -q "Keep these settings" "$work/$state.killed" 2>/dev/null' ||
    return 0
  expect_line "$state, killed: the trial's address" "10.20.30.40/16" "$(addresses)"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  wait_for "$state, killed: the state from before" '[ "$(ipv4_state)" = "$before" ]' ||
    expect_equal "$state, killed: state" "$before" "$(ipv4_state)"
  # The watcher reports on the standard error it shares with quillon, once it has read the
  # state back.
  if ! wait_for "$state, killed: the watcher's report" \
    'grep -q "quillon-restore-watcher: default gateways" "$work/$state.killed"'; then
    echo "--- processes"; ps -eo pid,ppid,stat,etime,args
  fi
  if grep -q 'NOT restored' "$work/$state.killed"; then
    fail "$state, killed: the watcher: $(cat "$work/$state.killed")"
  fi
}

inside() {
  local work=$1 state before
  private_machine "$work"
  add_adapter
  start_dhcp_server "$work" "$PEER" 10.77.0.254 10.77.0.100 10.77.0.150
  # DHCP last: the lease stays for its second case.
  for state in metric-0 two-routes no-ipv4 three-addresses dhcp; do
    start_from "$work" "$state"
    before=$(ipv4_state)
    no_answer "$work" "$state" "$before"
    killed "$work" "$state" "$before"
  done
  [ "$failures" -eq 0 ] || { echo "--- last output"; tail -n 20 "$work"/*.out "$work"/*.killed; }
  report
}

run_in_sandbox "$@"
