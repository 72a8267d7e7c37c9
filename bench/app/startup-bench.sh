#!/usr/bin/env bash
# Wall time of `quillon -as 0` (offscreen, a static profile of two addresses, three gateways and
# three name servers, in a private network namespace) from start to exit, side by side with a
# minimal Qt Widgets program and with the same kernel work done by `ip` and a file write.
# Target: quillon <= 1.5 x the minimal program + the kernel work.
#
#   bench/app/startup-bench.sh [BUILD_DIR]      (default: build/; needs hyperfine)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"

if [ "${1:-}" = "--inside" ]; then
  work=$2 build=$3
  private_etc "$work"
  hide_host_services "$work"
  add_adapter
  cat >"$work/settings.ini" <<INI
[Settings]
Language=en
[Device0]
SettingID={$ADAPTER}
[0]
name=Bench
DeviceID=0
$(static_profile_keys 255.255.255.0)
INI
  cat >"$work/kernel-work.sh" <<'SH'
ip addr add 10.77.0.10/24 dev quillon0
ip addr add 10.77.0.11/24 dev quillon0
ip route add default via 10.77.0.1 dev quillon0 metric 1
ip route add default via 10.77.0.2 dev quillon0 metric 2
ip route add default via 10.77.0.3 dev quillon0 metric 3
printf 'nameserver 10.77.0.53\nnameserver 10.77.0.54\nnameserver 10.77.0.55\n' >/etc/resolv.conf.new
mv /etc/resolv.conf.new /etc/resolv.conf
SH
  export QT_QPA_PLATFORM=offscreen QUILLON_SETTINGS=$work/settings.ini
  unset DISPLAY WAYLAND_DISPLAY
  # Every run starts from an adapter without addresses, so each one does the whole change.
  hyperfine --shell=bash --warmup 3 --runs "${QUILLON_BENCH_RUNS:-30}" \
    --prepare 'ip addr flush dev quillon0' --export-markdown "$work/result.md" \
    -n "minimal Qt program" "$build/bench/app/bench_minimal_qt" \
    -n "kernel work (ip, file write)" "bash $work/kernel-work.sh" \
    -n "quillon -as 0" "$build/src/app/quillon -as 0 >/dev/null 2>&1"
  cat "$work/result.md"
  exit 0
fi

build=$(cd "${1:-$top/build}" && pwd)
command -v hyperfine >/dev/null || bash "$top/scripts/install-deps.sh"
cmake --build "$build" --target quillon bench_minimal_qt
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
rerun_in_private_machine "$work" "$build"
