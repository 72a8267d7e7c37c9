#!/usr/bin/env bash
# The network check against the real kernel and a real DNS server (dnsmasq) in a peer
# namespace: a network that answers says OK; a trial whose gateway does not exist goes back
# long before its countdown ends and says why; a DNS server that does not answer is named.
# Usage: network-check-test.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"

write_settings() {
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Answers
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.254|
chkDNS=1
DNSradio=1
DNSList=10.77.0.254|
chkNetworkCheck=1
NetworkCheckHost=10.77.0.254:53
[2]
name=No gateway
DeviceID=0
chkIP=1
IPradio=1
IPList=10.20.30.40:255.255.0.0|
GatewayList=10.20.0.1|
chkNetworkCheck=1
[3]
name=Silent DNS
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.254|
chkDNS=1
DNSradio=1
DNSList=10.77.0.252|
chkNetworkCheck=1
INI
}

set_start_state() {
  ip addr flush dev "$ADAPTER"
  ip addr add 10.77.0.99/24 brd + dev "$ADAPTER"
  ip route add default via 10.77.0.254 dev "$ADAPTER"
}

# A DNS server on the peer's 10.77.0.254 only; 10.77.0.252 is the peer's too, with none.
start_dns_server() {
  local work=$1
  in_peer ip addr add 10.77.0.252/24 dev "$PEER"
  in_peer dnsmasq --no-daemon --conf-file=/dev/null --user=root --group=root \
    --listen-address=10.77.0.254 --bind-interfaces --no-resolv --address=/#/10.77.0.254 \
    --pid-file="$work/dns.pid" >"$work/dns.log" 2>&1 &
  local tries=0
  until in_peer ss -lnu | grep -q '10.77.0.254:53'; do
    tries=$((tries + 1)); [ "$tries" -lt 100 ] || { fail "dnsmasq did not start"; return; }
    sleep 0.1
  done
}

test_a_network_that_answers() {
  local work=$1 status=0
  set_start_state
  run_quillon "$work" -as 1 >"$work/answers.out" || status=$?
  expect_equal "answers: exit status" 0 "$status"
  expect_match "answers: the check" '^Network check: OK$' "$work/answers.out"
}

test_a_trial_without_its_gateway_goes_back_at_once() {
  local work=$1 before status=0 started elapsed
  set_start_state
  before=$(ipv4_state)
  started=$(date +%s)
  run_quillon "$work" --try 2 60 >"$work/no-gateway.out" </dev/null || status=$?
  elapsed=$(($(date +%s) - started))
  expect_equal "no gateway: exit status" 7 "$status"
  expect_match "no gateway: the reason" \
    '^Network check: No answer from the gateway 10\.20\.0\.1$' "$work/no-gateway.out"
  expect_match "no gateway: restored" '^IP \+ Subnet Mask: Restored$' "$work/no-gateway.out"
  [ "$elapsed" -lt 30 ] || fail "no gateway: restored only after ${elapsed} s of a 60 s countdown"
  expect_equal "no gateway: the state from before" "$before" "$(ipv4_state)"
}

test_a_dns_server_that_does_not_answer() {
  local work=$1 status=0
  set_start_state
  run_quillon "$work" -as 3 >"$work/silent-dns.out" || status=$?
  expect_equal "silent DNS: exit status" 7 "$status"
  expect_match "silent DNS: the check" \
    '^Network check: No answer from the DNS server 10\.77\.0\.252$' "$work/silent-dns.out"
}

inside() {
  local work=$1
  private_machine "$work"
  add_adapter
  start_dns_server "$work"
  test_a_network_that_answers "$work"
  test_a_trial_without_its_gateway_goes_back_at_once "$work"
  test_a_dns_server_that_does_not_answer "$work"
  [ "$failures" -eq 0 ] || { echo "--- output"; tail -n 30 "$work"/*.out; }
  report
}

run_in_sandbox "$@"
