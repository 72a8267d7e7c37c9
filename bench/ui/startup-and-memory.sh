#!/usr/bin/env bash
# Start-up time to the first visible window and resident memory when idle, Quillon against a
# minimal Qt Widgets program, side by side in one run under one Xvfb with a tray host.
# Targets: start at most 1.5 x the floor's, memory at most 1.3 x the floor's.
# Usage: bench/ui/startup-and-memory.sh [build folder] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
runs=${2:-15}
quillon=$build/src/app/quillon
floor=$build/bench/ui/bench_ui_floor
for tool in Xvfb trayer xdotool xdpyinfo; do command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }; done
[ -x "$quillon" ] && [ -x "$floor" ] || { echo "build quillon and bench_ui_floor first"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

display=":$((300 + $$ % 600))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trayer --edge top --align left --widthtype pixel --width 120 --heighttype pixel --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

printf '[Settings]\nLanguage=en\nMinimizeNotExit=1\n' > "$work/settings.ini.template"
echo '{"adapters": []}' > "$work/machine.json"
export QUILLON_PLATFORM=sim QUILLON_SIM_STATE=$work/machine.json QUILLON_SETTINGS=$work/settings.ini

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Milliseconds from exec to the named window being mapped (polled every few milliseconds).
time_to_window() {
  local title=$1; shift
  cp "$work/settings.ini.template" "$work/settings.ini"
  local start; start=$(now_ms)
  "$@" >/dev/null 2>&1 &
  local pid=$!
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do :; done
  local end; end=$(now_ms)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $((end - start))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Resident memory (KiB) after the program has sat idle for two seconds.
idle_rss() {
  cp "$work/settings.ini.template" "$work/settings.ini"
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  awk '/VmRSS/ {print $2}' "/proc/$pid/status"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

floor_times=(); quillon_times=()
for _ in $(seq "$runs"); do
  floor_times+=("$(time_to_window Floor "$floor")")
  quillon_times+=("$(time_to_window Quillon "$quillon")")
done
floor_start=$(printf '%s\n' "${floor_times[@]}" | median)
quillon_start=$(printf '%s\n' "${quillon_times[@]}" | median)
floor_rss=$(idle_rss "$floor")
quillon_rss=$(idle_rss "$quillon" -h)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf 'start to first window (median of %d): floor %d ms, quillon %d ms, ratio %s (target <= 1.5)\n' \
  "$runs" "$floor_start" "$quillon_start" "$(ratio "$quillon_start" "$floor_start")"
printf 'idle resident memory: floor %d KiB, quillon in the tray %d KiB, ratio %s (target <= 1.3)\n' \
  "$floor_rss" "$quillon_rss" "$(ratio "$quillon_rss" "$floor_rss")"
