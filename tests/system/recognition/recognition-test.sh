#!/usr/bin/env bash
# quillon --which and --auto with the real Linux backend inside fresh namespaces: the adapter is
# moved between three routers that all are 192.168.1.1 (office, home, a stranger's), and only
# the gateway's MAC address tells them apart. Usage: recognition-test.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"
# shellcheck source=../../../scripts/routers.sh
source "$here/../../../scripts/routers.sh"

readonly OFFICE_MAC=02:00:00:00:0A:01 HOME_MAC=02:00:00:00:0B:01 STRANGER_MAC=02:00:00:00:0C:01

write_settings() {
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Office
DeviceID=0
chkIP=1
IPradio=0
Networks=gateway=192.168.1.1;gatewayMac=$OFFICE_MAC
[2]
name=Home
DeviceID=0
chkIP=1
IPradio=1
IPList=192.168.1.60:255.255.255.0|
GatewayList=192.168.1.1|
Networks=gateway=192.168.1.1;gatewayMac=$HOME_MAC
INI
}

wait_for_default_route() {
  for _ in $(seq 200); do [ -n "$(gateways)" ] && return; sleep 0.1; done
  fail "no default route from the DHCP server"
}

# The field of --which's line for the adapter: 2 the profile, 3 its name, 4 the network.
which_field() {
  awk -F '\t' -v adapter="{$ADAPTER}" -v field="$2" '$1 == adapter { print $field }' <<<"$1"
}

# The network --which sees matches the pattern within ten seconds (advertisements come when
# they come).
expect_network_soon() {
  local work=$1 pattern=$2 network
  for _ in $(seq 50); do
    network=$(which_field "$(run_quillon "$work" --which || true)" 4)
    grep -q "$pattern" <<<"$network" && return
    sleep 0.2
  done
  fail "the network seen [$network] does not match /$pattern/"
}

test_office_by_its_gateway_and_lease() {
  local work=$1 out status=0
  move_peer_to "$work" "$PEER" office
  run_quillon "$work" -as 1 >/dev/null || fail "-as 1 (DHCP) failed"
  wait_for_default_route
  out=$(run_quillon "$work" --which) || status=$?
  expect_equal "--which at the office: status" 0 "$status"
  expect_equal "--which at the office: profile" "1	Office" "$(which_field "$out" 2)	$(which_field "$out" 3)"
  local network
  network=$(which_field "$out" 4)
  for field in "gateway=192.168.1.1" "gatewayMac=$OFFICE_MAC" "dhcpServer=192.168.1.1" \
               "dhcpDomain=office.test"; do
    grep -q "\(^\|;\)$field\(;\|$\)" <<<"$network" || fail "office network: no $field in [$network]"
  done
  # The router's advertisements give its link-local address with the same MAC address.
  expect_network_soon "$work" "router6=fe80::[^;]*;router6Mac=$OFFICE_MAC"
}

test_home_and_a_stranger_at_the_same_address() {
  local work=$1 out status=0
  move_peer_to "$work" "$PEER" home
  out=$(run_quillon "$work" --which) || status=$?
  expect_equal "--which at home: status" 0 "$status"
  expect_equal "--which at home: profile" 2 "$(which_field "$out" 2)"
  grep -q "gatewayMac=$HOME_MAC" <<<"$(which_field "$out" 4)" || fail "home network: $out"
  # The office's router left its IPv6 route behind; the router seen is the one that is here.
  expect_network_soon "$work" "router6Mac=$HOME_MAC"

  move_peer_to "$work" "$PEER" stranger
  status=0
  out=$(run_quillon "$work" --which) || status=$?
  expect_equal "--which at a stranger's 192.168.1.1: status" 1 "$status"
  expect_equal "--which at a stranger's 192.168.1.1: profile" none "$(which_field "$out" 2)"
  status=0
  run_quillon "$work" --auto >/dev/null || status=$?
  expect_equal "--auto at a stranger's: status (nothing applied)" 2 "$status"
  expect_line "--auto's reason" \
    "Quillon: no profile belongs to the network of any adapter here; nothing applied" \
    "$(cat "$work/quillon.err")"
}

test_auto_applies_the_profile_of_the_network() {
  local work=$1 out status=0
  move_peer_to "$work" "$PEER" home
  out=$(run_quillon "$work" --auto) || status=$?
  expect_equal "--auto at home: status" 0 "$status"
  expect_equal "--auto at home: addresses" 192.168.1.60/24 "$(addresses)"
  expect_match "--auto at home: LastActive" '^LastActive=2$' "$work/settings.ini"
  expect_equal "--auto at home: last line" Done "$(tail -n 1 <<<"$out")"
}

inside() {
  local work=$1
  private_machine "$work"
  start_router "$work" office "$OFFICE_MAC" office.test
  start_router "$work" home "$HOME_MAC" home.test
  start_router "$work" stranger "$STRANGER_MAC" stranger.test
  add_routed_adapter "$ADAPTER" "$PEER"
  test_office_by_its_gateway_and_lease "$work"
  test_home_and_a_stranger_at_the_same_address "$work"
  test_auto_applies_the_profile_of_the_network "$work"
  report
}

run_in_sandbox "$@"
