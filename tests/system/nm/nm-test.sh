#!/usr/bin/env bash
# quillon -as N against the real NetworkManager and systemd-resolved of a private bed
# (scripts/nm-bed.sh): adapters NetworkManager manages go through it, the unmanaged one through
# netlink; the outcome is read back from the kernel, nmcli, resolvectl and the bus.
# Usage: nm-test.sh QUILLON CURRENT_VALUES_PROBE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=../../../scripts/nm-bed.sh
source "$top/scripts/nm-bed.sh"
# shellcheck source=../activation/checks.sh
source "$top/tests/system/activation/checks.sh"

write_settings() {
  local work=$1
  cat >"$work/settings.ini" <<INI
[Settings]
Language=en
Devices=2
[Device0]
SettingID={$NM_ADAPTER}
[Device1]
SettingID={$NM_UNMANAGED}
[1]
name=Office
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|10.77.0.11:255.255.0.0|
GatewayList=10.77.0.1|10.77.0.2|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|10.77.0.54|
chkDNSDomain=1
DNSDomain=corp.example
chkComputername=1
ComputerName=quillon-office
[2]
name=Home
DeviceID=0
chkIP=1
IPradio=0
chkDNS=1
DNSradio=0
chkDNSDomain=1
DNSDomain=home.example
[3]
name=Lab
DeviceID=1
chkIP=1
IPradio=1
IPList=10.78.0.10:255.255.255.0|
GatewayList=10.78.0.1|
chkDNS=1
DNSradio=1
DNSList=10.78.0.53|
chkDNSDomain=1
DNSDomain=lab.example
[4]
name=Stopped
DeviceID=0
chkScript=1
ScriptPath=$work/stop-nm.sh
ScriptDelayBefore=0
chkIP=1
IPradio=1
IPList=10.77.0.20:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|
[5]
name=Frozen
DeviceID=0
chkScript=1
ScriptPath=$work/freeze-nm.sh
ScriptDelayBefore=0
chkIP=1
IPradio=1
IPList=10.77.0.30:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|
[6]
name=Named
DeviceID=0
chkComputername=1
ComputerName=quillon-saved
INI
  printf '#!/bin/sh\nkill "$(cat %s/nm/nm.pid)"\nwhile kill -0 "$(cat %s/nm/nm.pid)" 2>/dev/null; do sleep 0.05; done\n' \
    "$work" "$work" >"$work/stop-nm.sh"
  printf '#!/bin/sh\nkill -STOP "$(cat %s/nm/nm.pid)"\n' "$work" >"$work/freeze-nm.sh"
  chmod +x "$work/stop-nm.sh" "$work/freeze-nm.sh"
}

addresses_of() { ip -j -4 addr show dev "$1" | jq -r '.[].addr_info[] | "\(.local)/\(.prefixlen)"'; }
gateways_of() { ip -j -4 route show default dev "$1" | jq -r '.[] | "\(.gateway) \(.metric // 0)"'; }
# nmcli -g writes a colon in a value as "\:".
nm_values() { nmcli -g "$@" | sed 's/\\:/:/g'; }
active_on() { nm_values GENERAL.CONNECTION device show "$1"; }
quillon_connections() { nm_values NAME connection show | grep '^Quillon: ' | sort; }
link_dns() { resolvectl dns "$1" | sed 's/^[^:]*: *//'; }
link_domain() { resolvectl domain "$1" | sed 's/^[^:]*: *//'; }
dhcp_clients() { pgrep -a -x dhclient; pgrep -a -x udhcpc; pgrep -a -x dhcpcd; true; }

# The user's own connection, up before Quillon comes: it must stay as it is.
add_users_connection() {
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Wired office" \
    ipv4.method auto >/dev/null
  nmcli connection up "Wired office" >/dev/null
}

users_connection_file() {
  cat "$1/nm/connections/Wired office.nmconnection"
}

test_static_profile_becomes_a_connection_of_its_own() {
  local work=$1 out status=0 users
  users=$(users_connection_file "$work")
  out=$(run_quillon "$work" -as 1) || status=$?
  expect_equal "exit status of -as 1" 0 "$status"
  for line in "IP + Subnet Mask: OK" "Default Gateway: OK" "DNS Server: OK" "DNS Domain: OK" \
              "PC Name: OK"; do
    expect_line "output" "$line" "$out"
  done
  expect_static_office "after the activation"
  expect_equal "active connection" "Quillon: Office" "$(active_on "$NM_ADAPTER")"
  expect_equal "stored settings" \
    $'manual\n10.77.0.10/24, 10.77.0.11/16\n10.77.0.1\n1\n0.0.0.0/0 10.77.0.2 2\n10.77.0.53,10.77.0.54\ncorp.example\nyes' \
    "$(nmcli -g ipv4.method,ipv4.addresses,ipv4.gateway,ipv4.route-metric,ipv4.routes,ipv4.dns,ipv4.dns-search,ipv4.ignore-auto-dns \
       connection show "Quillon: Office")"
  expect_equal "interface binding" "$NM_ADAPTER" \
    "$(nmcli -g connection.interface-name connection show "Quillon: Office")"
  expect_equal "the user's connection is untouched" "$users" "$(users_connection_file "$work")"
  expect_equal "current values read through NetworkManager" \
    "{$NM_ADAPTER}|False|10.77.0.10,10.77.0.11|255.255.255.0,255.255.0.0|10.77.0.1,10.77.0.2|1,2|10.77.0.53,10.77.0.54|corp.example" \
    "$("$PROBE" | grep "^{$NM_ADAPTER}|" | sed -E 's/^([^|]*)\|\[[0-9]+\] [^|]* \(NetworkManager\)\|/\1|/')"
  expect_equal "host name" quillon-office "$(hostname)"
  expect_equal "static host name through hostnamed" quillon-office "$(cat /etc/hostname)"

  nmcli device disconnect "$NM_ADAPTER" >/dev/null
  nmcli connection up "Quillon: Office" >/dev/null
  expect_static_office "after NetworkManager activated it again"
  nmcli device reapply "$NM_ADAPTER" >/dev/null
  expect_static_office "after NetworkManager reapplied it"
}

expect_static_office() {
  local when=$1
  expect_equal "kernel addresses $when" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses_of "$NM_ADAPTER")"
  expect_equal "kernel default routes $when" $'10.77.0.1 1\n10.77.0.2 2' "$(gateways_of "$NM_ADAPTER")"
  expect_equal "resolved DNS $when" "10.77.0.53 10.77.0.54" "$(link_dns "$NM_ADAPTER")"
  expect_equal "resolved domain $when" "corp.example" "$(link_domain "$NM_ADAPTER")"
}

test_dhcp_profile_leases_through_networkmanager() {
  local work=$1 out status=0
  out=$(run_quillon "$work" -as 2) || status=$?
  expect_equal "exit status of -as 2" 0 "$status"
  expect_line "output" "IP + Subnet Mask: OK" "$out"
  expect_line "output" "DNS Server: OK" "$out"
  expect_equal "active connection" "Quillon: Home" "$(active_on "$NM_ADAPTER")"
  expect_equal "method" auto "$(nmcli -g ipv4.method connection show "Quillon: Home")"
  nm_wait_for "a lease" 20 bash -c "ip -4 addr show dev $NM_ADAPTER | grep -q 'inet 10.77.0.1[0-5][0-9]/24'" \
    || fail "no lease from 10.77.0.100-150: $(addresses_of "$NM_ADAPTER")"
  nm_wait_for "the lease's name server" 20 bash -c "resolvectl dns $NM_ADAPTER | grep -q 10.77.0.254" \
    || fail "the lease's name server is not the link's: $(link_dns "$NM_ADAPTER")"
  expect_equal "resolved domain" "home.example" "$(link_domain "$NM_ADAPTER")"
  expect_equal "no second DHCP client" "" "$(dhcp_clients)"
  expect_match "current values of the lease" "^\\{$NM_ADAPTER\\}\\|[^|]*\\|True\\|10\\.77\\.0\\.1[0-5][0-9]\\|255\\.255\\.255\\.0\\|10\\.77\\.0\\.254\\|" \
    <("$PROBE")
  expect_equal "one connection per profile" $'Quillon: Home\nQuillon: Office' "$(quillon_connections)"
}

test_applying_again_updates_the_same_connection() {
  local work=$1 status=0
  run_quillon "$work" -as 1 >/dev/null || status=$?
  expect_equal "exit status of -as 1 again" 0 "$status"
  expect_equal "no duplicate" $'Quillon: Home\nQuillon: Office' "$(quillon_connections)"
  expect_equal "active again" "Quillon: Office" "$(active_on "$NM_ADAPTER")"
  expect_static_office "after the second activation"
}

test_users_connection_comes_back_with_one_command() {
  nmcli connection up "Wired office" >/dev/null
  expect_equal "the user's connection" "Wired office" "$(active_on "$NM_ADAPTER")"
}

test_unmanaged_adapter_takes_the_netlink_path() {
  local work=$1 out status=0
  out=$(run_quillon "$work" -as 3) || status=$?
  expect_equal "exit status of -as 3" 0 "$status"
  expect_equal "kernel addresses" "10.78.0.10/24" "$(addresses_of "$NM_UNMANAGED")"
  expect_equal "kernel default routes" "10.78.0.1 1" "$(gateways_of "$NM_UNMANAGED")"
  expect_equal "resolved DNS through SetLinkDNS" "10.78.0.53" "$(link_dns "$NM_UNMANAGED")"
  expect_equal "resolved domain through SetLinkDomains" "lab.example" \
    "$(link_domain "$NM_UNMANAGED")"
  expect_equal "still unmanaged" unmanaged "$(nm_device_state "$NM_UNMANAGED")"
  expect_equal "no connection for it" "" \
    "$(nmcli -g NAME,DEVICE connection show | grep ":$NM_UNMANAGED$" || true)"
}

test_host_name_through_networkmanager_without_hostnamed() {
  local work=$1 out status=0
  kill "$hostnamed_pid" 2>/dev/null || true
  wait "$hostnamed_pid" 2>/dev/null || true
  # NetworkManager looks for hostnamed when it starts and keeps to what it found.
  nm_bed_stop_nm
  nm_bed_start_nm "$work"
  nm_wait_state "$NM_ADAPTER" connected 30
  out=$(run_quillon "$work" -as 6) || status=$?
  expect_equal "exit status of -as 6" 0 "$status"
  expect_line "output" "PC Name: OK" "$out"
  expect_equal "host name" quillon-saved "$(hostname)"
  expect_equal "/etc/hostname" quillon-saved "$(cat /etc/hostname)"
  grep -q 'op="hostname-save".*result="success"' "$work/nm.log" \
    || fail "NetworkManager did not save the host name"
}

# PROFILE's before script stops (or freezes) NetworkManager after the adapters were listed.
expect_error_within_bound() {
  local work=$1 profile=$2 what=$3 out status=0 started elapsed
  started=$(date +%s)
  out=$(run_quillon "$work" -as "$profile") || status=$?
  elapsed=$(($(date +%s) - started))
  expect_equal "exit status with NetworkManager $what" 1 "$status"
  expect_line "output with NetworkManager $what" "IP + Subnet Mask: Error: 65" "$out"
  expect_line "output with NetworkManager $what" "DNS Server: Error: 65" "$out"
  [ "$elapsed" -le 20 ] || fail "NetworkManager $what: quillon took $elapsed s"
  grep -q "NetworkManager: " "$work/quillon.err" || fail "no NetworkManager message: $(cat "$work/quillon.err")"
}

test_networkmanager_stopped_midway() {
  local work=$1
  expect_error_within_bound "$work" 4 stopped
  nm_bed_start_nm "$work"
}

test_networkmanager_frozen_midway() {
  local work=$1
  expect_error_within_bound "$work" 5 "not answering"
  kill -CONT "$nm_pid"
}

inside() {
  local work=$1
  nm_bed_up "$work"
  export HOME=$work/home
  mkdir -p "$HOME"
  add_users_connection
  test_static_profile_becomes_a_connection_of_its_own "$work"
  test_dhcp_profile_leases_through_networkmanager "$work"
  test_applying_again_updates_the_same_connection "$work"
  test_users_connection_comes_back_with_one_command "$work"
  test_unmanaged_adapter_takes_the_netlink_path "$work"
  test_host_name_through_networkmanager_without_hostnamed "$work"
  test_networkmanager_frozen_midway "$work"
  test_networkmanager_stopped_midway "$work"
  report
}

if [ "${1:-}" = "--inside" ]; then
  export QUILLON=$3 PROBE=$4
  inside "$2"
  exit
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm.XXXXXX")
write_settings "$work"
nm_bed_run_test "$0" "$work" "$1" "$2"
