#!/usr/bin/env bash
# quillon -as N against the real NetworkManager of a private bed (scripts/nm-bed.sh) when the
# activation cannot succeed: NetworkManager refuses the caller (polkit says no), no DHCP server
# answers, the adapter has no carrier. Each must end with a clear error on its result line and
# in the error output, within its bound, never "OK" and never a hang. The calls that need
# authorization carry the flag that lets polkit ask the user.
# Usage: nm-faults.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=../../../scripts/nm-bed.sh
source "$top/scripts/nm-bed.sh"
# shellcheck source=../../../scripts/polkit-bed.sh
source "$top/scripts/polkit-bed.sh"
# shellcheck source=../activation/checks.sh
source "$top/tests/system/activation/checks.sh"

# Beside the bed's managed adapter: one with a link but no DHCP server, one whose far end is down.
readonly SILENT=quillons0 SILENT_PEER=qpeers0 UNPLUGGED=quillonc0 UNPLUGGED_PEER=qpeerc0
readonly DENIED_USER=quillon-denied
# Quillon's connections give NetworkManager's DHCP client 30 s; the rest is start-up and margin.
readonly DHCP_BOUND=45 REFUSAL_BOUND=15 CARRIER_BOUND=15

write_settings() {
  local work=$1
  cat >"$work/settings.ini" <<INI
[Settings]
Language=en
Devices=3
[Device0]
SettingID={$NM_ADAPTER}
[Device1]
SettingID={$SILENT}
[Device2]
SettingID={$UNPLUGGED}
[1]
name=Office
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|
[2]
name=Roaming
DeviceID=1
chkIP=1
IPradio=0
chkDNS=1
DNSradio=0
[3]
name=Desk
DeviceID=2
chkIP=1
IPradio=1
IPList=10.80.0.10:255.255.255.0|
GatewayList=10.80.0.1|
[4]
name=Home
DeviceID=0
chkIP=1
IPradio=0
[5]
name=Roaming office
DeviceID=1
chkIP=1
IPradio=1
IPList=10.79.0.10:255.255.255.0|
GatewayList=10.79.0.254|
INI
}

active_on() { nmcli -g GENERAL.CONNECTION device show "$1"; }
quillon_connections() { nmcli -g NAME connection show | grep '^Quillon: ' | sort || true; }

# The user's own static connection on ADAPTER, up.
users_connection() {
  local name=$1 adapter=$2 address=$3
  nmcli connection add type ethernet ifname "$adapter" con-name "$name" ipv4.method manual \
    ipv4.addresses "$address" ipv6.method disabled >/dev/null
  nmcli connection up "$name" >/dev/null
}

# polkit answers no to every NetworkManager action of DENIED_USER; root is NetworkManager's own.
start_polkit() {
  local work=$1
  polkit_bed_user "$DENIED_USER" "$(head -c 12 /dev/urandom | base64)"
  polkit_bed_polkitd "$work" "$(cat <<RULES
polkit.addRule(function(action, subject) {
  if (action.id.indexOf("org.freedesktop.NetworkManager.") == 0 && subject.user == "$DENIED_USER")
    return polkit.Result.NO;
});
RULES
)"
}

# quillon headless as DENIED_USER; its output is this function's output.
run_quillon_denied() {
  local work=$1 home=$1/denied-home
  shift
  mkdir -p "$home/run"
  chmod 0700 "$home/run"
  cp "$work/settings.ini" "$home/settings.ini"
  chown -R "$DENIED_USER:" "$home"
  [ -x "$work/bin/quillon" ] || programs_for_every_account "$QUILLON" "$work/bin"
  setpriv --reuid="$DENIED_USER" --regid="$DENIED_USER" --clear-groups \
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen QUILLON_SETTINGS="$home/settings.ini" \
    timeout 60 "$work/bin/quillon" "$@" 2>>"$work/quillon.err"
}

# RUNNER WORK PROFILE BOUND LINE MESSAGE: exit status 1 within BOUND seconds, the result line
# LINE, no "OK" for the failing group, and MESSAGE in the error output; the output is left in
# last_output.
expect_failure() {
  local runner=$1 work=$2 profile=$3 bound=$4 line=$5 message=$6 out status=0 started elapsed
  : >"$work/quillon.err"
  started=$(date +%s)
  out=$("$runner" "$work" -as "$profile") || status=$?
  elapsed=$(($(date +%s) - started))
  last_output=$out
  expect_equal "exit status of -as $profile" 1 "$status"
  expect_line "output of -as $profile" "$line" "$out"
  if grep -q "^${line%%:*}: OK" <<<"$out"; then fail "-as $profile: ${line%%:*} says OK: $out"; fi
  [ "$elapsed" -le "$bound" ] || fail "-as $profile took $elapsed s, more than $bound s"
  grep -qF "$message" "$work/quillon.err" \
    || fail "-as $profile: no [$message] in the error output: $(cat "$work/quillon.err")"
}

test_refused_caller_keeps_the_users_connection() {
  local work=$1
  expect_failure run_quillon_denied "$work" 1 "$REFUSAL_BOUND" "IP + Subnet Mask: Access denied" \
    "NetworkManager: "
  expect_equal "the user's connection stays up" "Wired office" "$(active_on "$NM_ADAPTER")"
  expect_equal "no connection of ours for the refused caller" "" "$(quillon_connections)"
  expect_equal "the user's settings as they were" "10.77.0.5/24" \
    "$(nmcli -g ipv4.addresses connection show "Wired office")"
}

# NetworkManager's method calls of one activation, as "Member Flags" lines.
calls_of() {
  local work=$1 monitor status=0
  shift
  busctl monitor --match "type='method_call',destination='org.freedesktop.NetworkManager'" \
    >"$work/calls.txt" 2>&1 &
  monitor=$!
  sleep 1
  run_quillon "$work" "$@" >/dev/null || status=$?
  sleep 0.2
  kill "$monitor"
  wait "$monitor" 2>/dev/null || true
  expect_equal "exit status of $* as root" 0 "$status"
  grep -B1 'Member=' "$work/calls.txt" | grep -oE 'Flags=[0-9]+|Member=[A-Za-z0-9]+' \
    | paste -d' ' - - | sed -E 's/Flags=([0-9]+) Member=(.*)/\2 \1/' \
    | grep -vE '^(Get|GetAll|GetManagedObjects|AddMatch|Introspect|GetSettings) '
}

# One update and one reapply or activation per activation, and every call that may need
# authorization lets polkit ask the user (the header flag 4).
test_one_update_and_one_reapply_or_activation() {
  local work=$1
  expect_equal "the calls of a static profile" $'Update2 4\nReapply 4' "$(calls_of "$work" -as 1)"
  expect_equal "the calls of a DHCP profile" $'Update2 4\nActivateConnection 4' \
    "$(calls_of "$work" -as 4)"
  nmcli connection up "Wired office" >/dev/null
}

test_refused_activation_keeps_the_users_connection() {
  local work=$1 status=0
  # Applied by root first: the refused caller then finds the user's connection changed in
  # memory.
  run_quillon "$work" -as 1 >/dev/null || status=$?
  expect_equal "exit status of -as 1 as root" 0 "$status"
  expect_failure run_quillon_denied "$work" 1 "$REFUSAL_BOUND" "IP + Subnet Mask: Access denied" \
    "NetworkManager: "
  expect_equal "the user's connection stays up" "Wired office" "$(active_on "$NM_ADAPTER")"
}

test_dhcp_without_a_server_times_out() {
  local work=$1
  expect_failure run_quillon "$work" 2 "$DHCP_BOUND" "IP + Subnet Mask: Error: 81" \
    "NetworkManager: no IPv4 configuration came"
  # Committed with the addresses, not waited for a second time.
  expect_line "output of -as 2" "DNS Server: Error: 81" "$last_output"
  expect_equal "DHCP timeout of the profile's settings" 30 \
    "$(nmcli -g ipv4.dhcp-timeout connection show "Wired roaming")"
  expect_equal "no connection of ours" "" "$(quillon_connections)"
}

# The user's connection still waits for a lease that does not come: the static profile brings
# the adapter up with its address all the same.
test_static_profile_while_a_lease_is_awaited() {
  local work=$1 out status=0
  nmcli --wait 0 connection up "Wired roaming" >/dev/null
  nm_wait_state "$SILENT" "connecting (getting IP configuration)" 10
  out=$(run_quillon "$work" -as 5) || status=$?
  expect_equal "exit status of -as 5 while a lease is awaited" 0 "$status"
  expect_line "output of -as 5" "IP + Subnet Mask: OK" "$out"
  expect_equal "the profile's address" "10.79.0.10/24" \
    "$(ip -4 -o addr show dev "$SILENT" | awk '{print $4}')"
}

test_no_carrier() {
  local work=$1
  expect_failure run_quillon "$work" 3 "$CARRIER_BOUND" "IP + Subnet Mask: No Connection" \
    "NetworkManager: $UNPLUGGED has no carrier"
  expect_line "output of -as 3" "Default Gateway: No Connection" "$last_output"
}

inside() {
  local work=$1
  nm_bed_mounts "$work"
  nm_bed_start_bus "$work"
  nm_bed_start_resolved "$work"
  start_polkit "$work"
  start_peer_namespace
  add_veth "$NM_ADAPTER" "$NM_PEER" 10.77.0.254/24
  add_veth "$SILENT" "$SILENT_PEER" 10.79.0.254/24
  add_veth "$UNPLUGGED" "$UNPLUGGED_PEER" 10.80.0.254/24
  in_peer ip link set "$UNPLUGGED_PEER" down
  start_dhcp_server "$work" "$NM_PEER" 10.77.0.254 10.77.0.100 10.77.0.150
  NM_BED_AUTH_POLKIT=true nm_bed_write_nm_config "$work"
  nm_bed_start_nm "$work"
  nm_wait_state "$NM_ADAPTER" disconnected 30
  nm_wait_state "$UNPLUGGED" unavailable 30
  export HOME=$work/home
  mkdir -p "$HOME"
  users_connection "Wired office" "$NM_ADAPTER" 10.77.0.5/24
  users_connection "Wired roaming" "$SILENT" 10.79.0.5/24
  test_refused_caller_keeps_the_users_connection "$work"
  test_one_update_and_one_reapply_or_activation "$work"
  test_refused_activation_keeps_the_users_connection "$work"
  test_dhcp_without_a_server_times_out "$work"
  test_static_profile_while_a_lease_is_awaited "$work"
  test_no_carrier "$work"
  report
}

if [ "${1:-}" = "--inside" ]; then
  export QUILLON=$3
  inside "$2"
  exit
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm-faults.XXXXXX")
chmod 0755 "$work"
write_settings "$work"
nm_bed_run_test "$0" "$work" "$1"
