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
Networks=gateway=10.77.0.254;gatewayMac=$HOME_ROUTER_MAC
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
[7]
name=Servers only
DeviceID=0
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|
[8]
name=Addresses only
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.20:255.255.255.0|
GatewayList=10.77.0.1|
[9]
name=Domain only
DeviceID=0
chkDNSDomain=1
DNSDomain=lab.example
[10]
name=IPv6 static
DeviceID=0
chkIPv6=1
IPv6Method=manual
IPv6List=fd77::10/64|fd78::10/64|
IPv6Gateway=fd77::1
IPv6GatewayMetric=7
IPv6DNSList=fd77::53|fd77::54|
[11]
name=IPv6 off
DeviceID=0
chkIPv6=1
IPv6Method=off
[12]
name=IPv6 automatic
DeviceID=0
chkIPv6=1
IPv6Method=auto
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

# The user's own connection, up before Quillon comes, with settings beyond IPv4 that a profile
# must leave as they are.
add_users_connection() {
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Wired office" \
    ipv4.method auto ipv6.method manual ipv6.addresses fd77::99/64 ipv6.gateway fd77::1 \
    ipv6.dns fd77::53 802-3-ethernet.mtu 1400 802-3-ethernet.cloned-mac-address 02:77:00:00:00:99 \
    connection.zone work connection.metered yes >/dev/null
  nmcli connection up "Wired office" >/dev/null
}

users_keyfile() { echo "$1/nm/connections/Wired office.nmconnection"; }
keyfile_sum() { sha256sum "$(users_keyfile "$1")" | cut -d' ' -f1; }
beyond_ipv4() {
  nm_values ipv6.method,ipv6.addresses,ipv6.gateway,ipv6.dns,802-3-ethernet.mtu,802-3-ethernet.cloned-mac-address,connection.zone,connection.metered \
    connection show "Wired office"
  ip -j link show dev "$NM_ADAPTER" | jq -r '.[] | "\(.mtu) \(.address)"'
  ip -6 -o addr show dev "$NM_ADAPTER" scope global | awk '{print $4}'
}

# The user's IPv6 as their connection and the kernel have it.
users_ipv6() {
  nm_values ipv6.method,ipv6.addresses,ipv6.gateway,ipv6.dns connection show "Wired office"
  ip -6 -o addr show dev "$NM_ADAPTER" scope global | awk '{print $4}'
  ip -6 route show default dev "$NM_ADAPTER" | awk '{print $3}'
}

# quillon -as PROFILE, which must leave the user's keyfile as it was, make no connection and,
# as none of these profiles ticks IPv6, leave the user's IPv6 as it is whatever IPv4 group it
# changes.
run_profile() {
  local work=$1 profile=$2 sum ipv6 status=0
  sum=$(keyfile_sum "$work")
  ipv6=$(users_ipv6)
  run_quillon "$work" -as "$profile" || status=$?
  expect_equal "-as $profile: the user's keyfile" "$sum" "$(keyfile_sum "$work")"
  expect_equal "-as $profile: the user's IPv6" "$ipv6" "$(users_ipv6)"
  expect_equal "-as $profile: no connection of ours" "" "$(quillon_connections)"
  return "$status"
}

test_static_profile_is_laid_over_the_users_connection() {
  local work=$1 out status=0 beyond
  beyond=$(beyond_ipv4)
  out=$(run_profile "$work" 1) || status=$?
  expect_equal "exit status of -as 1" 0 "$status"
  # The network groups are committed together after the DNS domain, which comes after the PC
  # name.
  expect_equal "output" $'PC Name: OK\nIP + Subnet Mask: OK\nDefault Gateway: OK\nDNS Server: OK\nDNS Domain: OK' \
    "$(grep -E '^(IP|Default|DNS|PC)' <<<"$out")"
  expect_static_office "after the activation"
  expect_equal "active connection" "Wired office" "$(active_on "$NM_ADAPTER")"
  expect_equal "IPv6, MTU, cloned MAC, zone and metered" "$beyond" "$(beyond_ipv4)"
  expect_equal "settings in memory" \
    $'manual\n10.77.0.10/24, 10.77.0.11/16\n10.77.0.1\n1\n0.0.0.0/0 10.77.0.2 2\n10.77.0.53,10.77.0.54\ncorp.example\nyes' \
    "$(nm_values ipv4.method,ipv4.addresses,ipv4.gateway,ipv4.route-metric,ipv4.routes,ipv4.dns,ipv4.dns-search,ipv4.ignore-auto-dns \
       connection show "Wired office")"
  expect_equal "current values read through NetworkManager" \
    "{$NM_ADAPTER}|False|10.77.0.10,10.77.0.11|255.255.255.0,255.255.0.0|10.77.0.1,10.77.0.2|1,2|10.77.0.53,10.77.0.54|corp.example|manual|fd77::99/64|fd77::1 100|fd77::53" \
    "$("$PROBE" | grep "^{$NM_ADAPTER}|" | sed -E 's/^([^|]*)\|\[[0-9]+\] [^|]* \(NetworkManager\)\|/\1|/')"
  expect_equal "host name" quillon-office "$(hostname)"
  expect_equal "static host name through hostnamed" quillon-office "$(cat /etc/hostname)"

  nmcli device reapply "$NM_ADAPTER" >/dev/null
  expect_static_office "after NetworkManager reapplied it"
}

expect_static_office() {
  local when=$1
  expect_equal "kernel addresses $when" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses_of "$NM_ADAPTER")"
  expect_equal "kernel default routes $when" $'10.77.0.1 1\n10.77.0.2 2' "$(gateways_of "$NM_ADAPTER")"
  expect_equal "resolved DNS $when" "10.77.0.53 10.77.0.54 fd77::53" "$(link_dns "$NM_ADAPTER")"
  expect_equal "resolved domain $when" "corp.example" "$(link_domain "$NM_ADAPTER")"
}

test_dhcp_profile_leases_through_networkmanager() {
  local work=$1 out status=0
  out=$(run_profile "$work" 2) || status=$?
  expect_equal "exit status of -as 2" 0 "$status"
  expect_equal "output, the IP row first" $'IP + Subnet Mask: OK\nDefault Gateway: OK\nDNS Server: OK' \
    "$(grep -E '^(IP|Default|DNS Server)' <<<"$out")"
  expect_equal "active connection" "Wired office" "$(active_on "$NM_ADAPTER")"
  expect_equal "method" auto "$(nm_values ipv4.method connection show "Wired office")"
  nm_wait_for "a lease" 20 bash -c "ip -4 addr show dev $NM_ADAPTER | grep -q 'inet 10.77.0.1[0-5][0-9]/24'" \
    || fail "no lease from 10.77.0.100-150: $(addresses_of "$NM_ADAPTER")"
  nm_wait_for "the lease's name server" 20 bash -c "resolvectl dns $NM_ADAPTER | grep -q 10.77.0.254" \
    || fail "the lease's name server is not the link's: $(link_dns "$NM_ADAPTER")"
  expect_equal "resolved domain" "home.example" "$(link_domain "$NM_ADAPTER")"
  expect_equal "no second DHCP client" "" "$(dhcp_clients)"
  expect_match "current values of the lease" "^\\{$NM_ADAPTER\\}\\|[^|]*\\|True\\|10\\.77\\.0\\.1[0-5][0-9]\\|255\\.255\\.255\\.0\\|10\\.77\\.0\\.254\\|" \
    <("$PROBE")
}

readonly HOME_ROUTER_MAC=02:00:00:00:0B:01 OTHER_ROUTER_MAC=02:00:00:00:0C:01

# The peer becomes the router of MAC, and NetworkManager connects the adapter again (the
# addresses go with the disconnect, and the kernel's neighbour entries with them).
reconnect_to_router() {
  local mac=$1
  in_peer ip link set "$NM_PEER" address "$mac"
  nmcli device disconnect "$NM_ADAPTER" >/dev/null
  nmcli device connect "$NM_ADAPTER" >/dev/null
  nm_wait_for "a lease behind $mac" 20 bash -c \
    "ip -4 addr show dev $NM_ADAPTER | grep -q 'inet 10.77.0.1[0-5][0-9]/24'" \
    || fail "no lease behind $mac: $(addresses_of "$NM_ADAPTER")"
}

# A reconnect to another router at the same address is another network; the lease's server is
# what NetworkManager's DHCP client got.
test_networks_told_apart_through_networkmanager() {
  local work=$1 out status=0
  reconnect_to_router "$HOME_ROUTER_MAC"
  out=$(run_quillon "$work" --which) || status=$?
  expect_equal "--which at home: status" 0 "$status"
  expect_equal "--which at home" \
    "{$NM_ADAPTER}	2	Home	gateway=10.77.0.254;gatewayMac=$HOME_ROUTER_MAC;dhcpServer=10.77.0.254" \
    "$(grep "^{$NM_ADAPTER}" <<<"$out" | sed -E 's/;router6=[^;]*(;router6Mac=[^;]*)?$//')"
  reconnect_to_router "$OTHER_ROUTER_MAC"
  status=0
  out=$(run_quillon "$work" --which) || status=$?
  expect_equal "--which behind another router: status" 1 "$status"
  expect_match "--which behind another router" "^\{$NM_ADAPTER\}	none		.*gatewayMac=$OTHER_ROUTER_MAC" \
    <(cat <<<"$out")
}

# The user changes their own connection (nmcli, then a reapply), then applies a profile that
# does not tick that group: the group keeps the user's new value.
test_unticked_groups_keep_what_the_user_has_now() {
  local work=$1 group change profile reading wanted status
  while IFS='|' read -r group change profile reading wanted; do
    # shellcheck disable=SC2086
    nmcli connection modify "Wired office" $change >/dev/null
    nmcli device reapply "$NM_ADAPTER" >/dev/null
    status=0
    run_profile "$work" "$profile" >/dev/null || status=$?
    expect_equal "$group: exit status of -as $profile" 0 "$status"
    expect_equal "$group after -as $profile" "$wanted" "$(eval "$reading")"
  done <<'TABLE'
addresses|ipv4.method manual ipv4.addresses 10.77.0.99/24 ipv4.gateway 10.77.0.254|7|addresses_of quillon0|10.77.0.99/24
default gateway|ipv4.gateway 10.77.0.253|9|gateways_of quillon0|10.77.0.253 100
DNS servers|ipv4.dns 10.77.0.99|8|link_dns quillon0|10.77.0.99 fd77::53
DNS domain|ipv4.dns-search user.example|7|link_domain quillon0|user.example
TABLE
  expect_equal "the profiles' own groups are there too" "10.77.0.20/24" "$(addresses_of "$NM_ADAPTER")"
}

# NetworkManager stopped as by a restart: its runtime folder cleared, the keyfiles kept, and the
# link as a fresh start finds it, without the addresses and routes it had.
restart_nm() {
  local work=$1 until=${2:-started}
  nm_bed_stop_nm
  rm -rf /run/NetworkManager
  ip -4 addr flush dev "$NM_ADAPTER"
  ip -6 addr flush dev "$NM_ADAPTER" scope global
  nm_bed_start_nm "$work" "$until"
}

stop_dhcp_server() {
  local server
  server=$(pgrep -f -- "--dhcp-leasefile=$1/dnsmasq.leases")
  kill "$server"
  while kill -0 "$server" 2>/dev/null; do sleep 0.05; done
}

# Restarts NetworkManager and expects the user's connection up with what its keyfile says.
expect_restart_brings_the_users_connection() {
  local work=$1 when=$2 sum
  sum=$(keyfile_sum "$work")
  restart_nm "$work"
  nm_wait_for "$when: the user's connection" 40 bash -c \
    "[ \"\$(nmcli -g GENERAL.CONNECTION device show $NM_ADAPTER)\" = 'Wired office' ]" \
    || fail "$when: the adapter has '$(active_on "$NM_ADAPTER")' up"
  expect_equal "$when: no connection of ours" "" "$(quillon_connections)"
  expect_equal "$when: the user's keyfile" "$sum" "$(keyfile_sum "$work")"
}

test_restarts_bring_the_users_connection_back() {
  local work=$1
  nmcli connection modify "Wired office" ipv4.method auto ipv4.addresses "" ipv4.gateway "" \
    ipv4.dns "" ipv4.dns-search "" >/dev/null
  nmcli connection up "Wired office" >/dev/null
  run_profile "$work" 1 >/dev/null || true
  expect_restart_brings_the_users_connection "$work" "restarted after a profile"
  nm_wait_for "the user's lease" 30 bash -c "ip -4 addr show dev $NM_ADAPTER | grep -q 'inet 10.77.0.1[0-5][0-9]/24'" \
    || fail "the user's DHCP settings did not come back: $(addresses_of "$NM_ADAPTER")"

  run_profile "$work" 1 >/dev/null || true
  nmcli connection up "Wired office" >/dev/null
  expect_restart_brings_the_users_connection "$work" "restarted after going back with nmcli"

  # A profile of an earlier version, stored with autoconnect, and DHCP failing at the start:
  # NetworkManager must not fall back to it, and the next activation removes it.
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Quillon: Office" \
    ipv4.method manual ipv4.addresses 10.77.0.10/24 >/dev/null
  run_profile "$work" 7 >/dev/null || true
  stop_dhcp_server "$work"
  restart_nm "$work" on-bus
  sleep 3
  expect_equal "restarted without DHCP: nothing of ours" "" "$(quillon_connections)"
  expect_match "restarted without DHCP: the user's connection is tried" "^(Wired office)?$" \
    <(active_on "$NM_ADAPTER")
  start_dhcp_server "$work" "$NM_PEER" 10.77.0.254 10.77.0.100 10.77.0.150
  nmcli connection up "Wired office" >/dev/null
}

test_old_connections_of_ours_go() {
  local work=$1 status=0
  for name in "Quillon: Office" "Quillon: Renamed long ago" "Quillon: Home"; do
    nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "$name" ipv4.method auto >/dev/null
  done
  # One of them is up: it stays until it is down, in memory only and without autoconnect.
  nmcli connection up "Quillon: Home" >/dev/null
  run_quillon "$work" -as 7 >/dev/null || status=$?
  expect_equal "exit status of -as 7 on an old connection of ours" 0 "$status"
  expect_equal "only the one up is left" "Quillon: Home" "$(quillon_connections)"
  expect_equal "its file is gone" "" "$(ls "$work/nm/connections" | grep -i quillon || true)"
  expect_equal "it no longer starts by itself" no "$(nm_values connection.autoconnect connection show "Quillon: Home")"
  nmcli connection up "Wired office" >/dev/null
  expect_equal "gone once it is down" "" "$(quillon_connections)"
}

test_forget_leaves_nothing_of_ours() {
  local work=$1 status=0
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Quillon: Office" ipv4.method auto >/dev/null
  run_quillon "$work" --forget >/dev/null || status=$?
  expect_equal "exit status of --forget" 0 "$status"
  expect_equal "--forget: nothing of ours" "" "$(quillon_connections)"
  expect_equal "--forget: the user's connection stays" "Wired office" "$(active_on "$NM_ADAPTER")"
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

ipv6_addresses_of() { ip -6 -o addr show dev "$1" scope global | awk '{print $4}' | sort; }
ipv6_gateways_of() {
  ip -6 route show default dev "$1" | awk '{for (i = 1; i < NF; i++) if ($i == "metric") m = $(i + 1); print $3, m}'
}
# The IPv6 fields of what the program reads for the managed adapter.
probe_ipv6() { "$PROBE" | grep "^{$NM_ADAPTER}|" | cut -d'|' -f10-; }
ipv6_settings() {
  nm_values ipv6.method,ipv6.addresses,ipv6.gateway,ipv6.route-metric,ipv6.dns connection show "Wired office"
}

# Waits up to 30 s until the adapter's IPv4 addresses have stayed the same for 3 s: after a
# restart NetworkManager takes the device over in its own time and may then drop what it did not
# put there (an earlier lease's address).
wait_for_steady_ipv4() {
  local now before="" steady=0
  for _ in $(seq 300); do
    now=$(addresses_of "$NM_ADAPTER" | sort)
    if [ "$now" = "$before" ]; then steady=$((steady + 1)); else steady=0; fi
    [ "$steady" -ge 30 ] && return 0
    before=$now
    sleep 0.1
  done
  return 1
}

# The IPv6 group through the user's connection, in memory: static, off, then automatic by the
# router advertisements of the peer's dnsmasq; IPv4 stays as it is.
test_ipv6_group_through_networkmanager() {
  local work=$1 out status sum ipv4
  # The test before stops NetworkManager in the middle of a profile, which can leave an address
  # NetworkManager later drops as not its own: the user's connection is brought up afresh first.
  nmcli connection up "Wired office" >/dev/null
  nm_wait_state "$NM_ADAPTER" connected 30
  wait_for_steady_ipv4 || fail "the adapter's IPv4 did not settle after NetworkManager's restart"
  stop_dhcp_server "$work"
  start_dhcp_server "$work" "$NM_PEER" 10.77.0.254 10.77.0.100 10.77.0.150 fd79::
  sum=$(keyfile_sum "$work")
  ipv4=$(addresses_of "$NM_ADAPTER")

  status=0
  out=$(run_quillon "$work" -as 10) || status=$?
  expect_equal "-as 10: exit status" 0 "$status"
  expect_line "-as 10: output" "IPv6: OK" "$out"
  expect_equal "-as 10: the ipv6 setting" $'manual\nfd77::10/64, fd78::10/64\nfd77::1\n7\nfd77::53,fd77::54' \
    "$(ipv6_settings)"
  expect_equal "-as 10: kernel IPv6 addresses" $'fd77::10/64\nfd78::10/64' "$(ipv6_addresses_of "$NM_ADAPTER")"
  expect_equal "-as 10: kernel IPv6 default route" "fd77::1 7" "$(ipv6_gateways_of "$NM_ADAPTER")"
  expect_match "-as 10: resolved's servers" "fd77::53 fd77::54$" <(link_dns "$NM_ADAPTER")
  expect_equal "-as 10: IPv4 as it was" "$ipv4" "$(addresses_of "$NM_ADAPTER")"
  expect_equal "-as 10: IPv6 read through NetworkManager" \
    "manual|fd77::10/64,fd78::10/64|fd77::1 7|fd77::53,fd77::54" "$(probe_ipv6)"

  status=0
  out=$(run_quillon "$work" -as 11) || status=$?
  expect_equal "-as 11: exit status" 0 "$status"
  expect_line "-as 11: output" "IPv6: OK" "$out"
  expect_equal "-as 11: the ipv6 method" disabled "$(nm_values ipv6.method connection show "Wired office")"
  expect_equal "-as 11: IPv6 off in the kernel" 1 "$(cat "/proc/sys/net/ipv6/conf/$NM_ADAPTER/disable_ipv6")"
  expect_equal "-as 11: no IPv6 address" "" "$(ip -6 -o addr show dev "$NM_ADAPTER")"
  expect_equal "-as 11: IPv4 as it was" "$ipv4" "$(addresses_of "$NM_ADAPTER")"
  expect_equal "-as 11: IPv6 read through NetworkManager" "off|||" "$(probe_ipv6)"

  status=0
  out=$(run_quillon "$work" -as 12) || status=$?
  expect_equal "-as 12: exit status" 0 "$status"
  expect_line "-as 12: output" "IPv6: OK" "$out"
  expect_equal "-as 12: the ipv6 setting" $'auto\n\n\n-1' "$(ipv6_settings)"
  nm_wait_for "an address by SLAAC" 20 bash -c "ip -6 -o addr show dev $NM_ADAPTER | grep -q 'inet6 fd79::'" \
    || fail "-as 12: no address of fd79::/64: $(ipv6_addresses_of "$NM_ADAPTER")"
  nm_wait_for "the advertised router" 20 bash -c "ip -6 route show default dev $NM_ADAPTER | grep -q 'via fe80::.* proto ra'" \
    || fail "-as 12: no default route from the advertisement: $(ip -6 route show default dev "$NM_ADAPTER")"
  nm_wait_for "the advertised name server" 20 bash -c "resolvectl dns $NM_ADAPTER | grep -q fd79::53" \
    || fail "-as 12: the advertised name server is not the link's: $(link_dns "$NM_ADAPTER")"
  expect_equal "-as 12: IPv4 as it was" "$ipv4" "$(addresses_of "$NM_ADAPTER")"
  nm_wait_for "the advertised values read through NetworkManager" 10 bash -c \
    "\"$PROBE\" | grep -q '^{$NM_ADAPTER}|.*|automatic|fd79::[0-9a-f:]*/64|fe80::[0-9a-f:]* [0-9]*|fd79::53$'" \
    || fail "-as 12: IPv6 read through NetworkManager: $(probe_ipv6)"
  expect_equal "IPv6 profiles: the user's keyfile" "$sum" "$(keyfile_sum "$work")"
  expect_equal "IPv6 profiles: no connection of ours" "" "$(quillon_connections)"
}

inside() {
  local work=$1
  nm_bed_up "$work"
  export HOME=$work/home
  mkdir -p "$HOME"
  add_users_connection
  test_static_profile_is_laid_over_the_users_connection "$work"
  test_dhcp_profile_leases_through_networkmanager "$work"
  test_networks_told_apart_through_networkmanager "$work"
  test_unticked_groups_keep_what_the_user_has_now "$work"
  test_old_connections_of_ours_go "$work"
  test_forget_leaves_nothing_of_ours "$work"
  test_restarts_bring_the_users_connection_back "$work"
  test_unmanaged_adapter_takes_the_netlink_path "$work"
  test_host_name_through_networkmanager_without_hostnamed "$work"
  test_networkmanager_frozen_midway "$work"
  test_networkmanager_stopped_midway "$work"
  test_ipv6_group_through_networkmanager "$work"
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
