#!/usr/bin/env bash
# Wall time of a static profile (two addresses, two gateways, two name servers, a DNS domain)
# applied through Quillon's NetworkManager path, `quillon -as N` from start to exit (laid over
# the user's connection that is up: one update, one reapply), side by side with `nmcli
# connection up` of an equivalent connection, on the private NetworkManager and
# systemd-resolved of scripts/nm-bed.sh. Each run switches between two profiles (and two nmcli
# connections), so every run changes what the adapter has. Target: quillon <= 1.0 x nmcli.
# A profile that ticks nothing shows the program's own start and end beside them.
#
#   bench/networkmanager/nm-bench.sh [BUILD_DIR]      (default: build/; needs root, hyperfine)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=../../scripts/nm-bed.sh
source "$top/scripts/nm-bed.sh"

profile() {
  local section=$1 name=$2 host=$3
  cat <<INI
[$section]
name=$name
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.$host:255.255.255.0|10.77.1.$host:255.255.255.0|
GatewayList=10.77.0.1|10.77.0.2|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|10.77.0.54|
chkDNSDomain=1
DNSDomain=corp.example
INI
}

nmcli_connection() {
  local name=$1 host=$2
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "$name" ipv4.method manual \
    ipv4.addresses "10.77.0.$host/24,10.77.1.$host/24" ipv4.gateway 10.77.0.1 \
    ipv4.route-metric 1 ipv4.routes "0.0.0.0/0 10.77.0.2 2" ipv4.dns "10.77.0.53,10.77.0.54" \
    ipv4.dns-search corp.example ipv4.ignore-auto-dns yes connection.autoconnect no >/dev/null
}

if [ "${1:-}" = "--inside" ]; then
  work=$2 build=$3
  nm_bed_up "$work"
  {
    printf '[Settings]\nLanguage=en\nDevices=1\n[Device0]\nSettingID={%s}\n' "$NM_ADAPTER"
    profile 1 "Bench A" 10
    profile 2 "Bench B" 20
    printf '[3]\nname=Nothing ticked\nDeviceID=0\n'
  } >"$work/settings.ini"
  nmcli_connection "nmcli A" 30
  nmcli_connection "nmcli B" 40
  # The user's own connection, up while Quillon's runs change it.
  nmcli connection add type ethernet ifname "$NM_ADAPTER" con-name "Wired office" \
    ipv4.method manual ipv4.addresses 10.77.0.99/24 ipv4.gateway 10.77.0.254 >/dev/null
  nmcli connection up "Wired office" >/dev/null
  export QT_QPA_PLATFORM=offscreen QUILLON_SETTINGS=$work/settings.ini
  unset DISPLAY WAYLAND_DISPLAY
  # Each command applies one connection of a pair, taking turns, so none is active before.
  cat >"$work/quillon-turn.sh" <<SH
if [ -e "$work/quillon-a" ]; then rm "$work/quillon-a"; n=2; else touch "$work/quillon-a"; n=1; fi
"$build/src/app/quillon" -as \$n >/dev/null
SH
  cat >"$work/nmcli-turn.sh" <<SH
if [ -e "$work/nmcli-a" ]; then rm "$work/nmcli-a"; n=B; else touch "$work/nmcli-a"; n=A; fi
nmcli connection up "nmcli \$n" >/dev/null
SH
  hyperfine --shell=bash --warmup 2 --runs "${QUILLON_BENCH_RUNS:-20}" \
    --command-name "quillon -as N (NetworkManager path)" "bash $work/quillon-turn.sh" \
    --command-name "nmcli connection up" "bash $work/nmcli-turn.sh" \
    --command-name "quillon -as N, nothing ticked" "$build/src/app/quillon -as 3" \
    --export-json "$work/result.json"
  jq -r '.results | (.[0].median / .[1].median) as $r
    | "quillon / nmcli (medians): \($r * 100 | round / 100) (target <= 1.0)"' "$work/result.json"
  exit
fi

build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm-bench.XXXXXX")
status=0
nm_bed_rerun "$0" "$work" "$build" || status=$?
rm -rf "$work"
exit "$status"
