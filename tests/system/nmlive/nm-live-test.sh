#!/usr/bin/env bash
# The live match against the real NetworkManager and systemd-resolved of a private bed
# (scripts/nm-bed.sh). Name servers changed with nmcli on a managed adapter, or with resolvectl
# on an unmanaged one, reach the program though no netlink event tells of them: through
# NetworkManager's signals and through resolved's list of servers.
# Usage: nm-live-test.sh LIVE_MATCH_PROBE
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
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
Devices=2
LastActive=1
[Device0]
SettingID={$NM_ADAPTER}
[Device1]
SettingID={$NM_UNMANAGED}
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
name=OtherDns
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.99|
[3]
name=Lab
DeviceID=1
chkIP=1
IPradio=1
IPList=10.78.0.10:255.255.255.0|
chkDNS=1
DNSradio=1
DNSList=10.78.0.53|
INI
}

# The probe's last line of what the tray would say.
last_check() { grep -v '^nm$' "$1/probe.out" | tail -n 1; }
says() { [ "$(last_check "$1")" = "$2" ]; }
nm_signals() { grep -c '^nm$' "$1/probe.out" || true; }
checks() { grep -c -v '^nm$' "$1/probe.out" || true; }
checked_since() { [ "$(checks "$1")" -gt "$2" ]; }

inside() {
  local work=$1 probe_pid before
  nm_bed_up "$work"
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Wired office" \
    ipv4.method manual ipv4.addresses 10.77.0.10/24 ipv4.gateway 10.77.0.1 \
    ipv4.dns 10.77.0.53 >/dev/null
  nmcli connection up "Wired office" >/dev/null

  "$PROBE" "$work/settings.ini" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  nm_wait_for "the first check" 10 says "$work" "match Office on Wired office" \
    || fail "first check: $(last_check "$work")"

  before=$(nm_signals "$work")
  nmcli connection modify "Wired office" ipv4.dns 10.77.0.99
  nmcli device reapply "$NM_ADAPTER" >/dev/null
  nm_wait_for "the match of the new name server" 2 says "$work" "match OtherDns on Wired office" \
    || fail "after the DNS change: $(last_check "$work")"
  [ "$(nm_signals "$work")" -gt "$before" ] || fail "NetworkManager's watch heard nothing"

  nmcli device disconnect "$NM_ADAPTER" >/dev/null
  nm_wait_for "no match once disconnected" 2 says "$work" "none" \
    || fail "after the disconnect: $(last_check "$work")"

  # The unmanaged adapter: its address through netlink, then its name server through resolved.
  sed -i 's/^LastActive=1$/LastActive=3/' "$work/settings.ini"
  before=$(checks "$work")
  ip addr add 10.78.0.10/24 dev "$NM_UNMANAGED"
  nm_wait_for "a check after the address" 2 checked_since "$work" "$before" \
    || fail "no check after ip addr add"
  expect_equal "before the name server" none "$(last_check "$work")"
  resolvectl dns "$NM_UNMANAGED" 10.78.0.53
  nm_wait_for "the match of resolved's name server" 2 says "$work" "match Lab on $NM_UNMANAGED" \
    || fail "after resolvectl dns: $(last_check "$work")"

  kill "$probe_pid"
  wait "$probe_pid" 2>/dev/null || true
  report
}

if [ "${1:-}" = "--inside" ]; then
  export PROBE=$3
  inside "$2"
  exit
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm-live.XXXXXX")
write_settings "$work"
nm_bed_run_test "$0" "$work" "$1"
