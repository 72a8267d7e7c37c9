#!/usr/bin/env bash
# Quillon's start and idle memory against the floor, a bare Qt Widgets tray program built with
# the same flags (bench/ui/Floor.cpp), run interleaved under one Xvfb with a real tray host and
# a private session bus. What the X server sees is timed by bench_ui_watch, an X client of ours:
#   window  fork to the MapNotify of the main window (quillon: "Quillon", the floor: "Floor")
#   tray    `-h`: fork to the tray icon viewable in the tray host; no window is shown
#   memory  resident memory (VmRSS) after the window was shown, closed with its close box
#           (quillon hides into the tray, the floor hides) and left idle for 3 s
# Each figure: median (min-max) of the runs, and the ratio of the medians, quillon / floor.
# Targets: window <= 0.75, memory <= 1.05, tray <= 1.05.
# For the window, "bare" is the floor without its tray icon (--without-tray): the same window
# alone, what the toolkit takes to map any window here. Its ratio is the lowest any program can
# reach by showing its window before its tray icon.
#
#   bench/ui/startup-and-memory.sh [BUILD_DIR] [RUNS] [MEMORY_RUNS]   (defaults: build/, 21, 7)
# With QUILLON_BEFORE=<another quillon program>, that one runs in every round too and gets its
# own ratios, for a before and after from one run. With QUILLON_FLOOR_PRELOAD=<libraries> (as
# LD_PRELOAD takes them, e.g. "libnl-3.so.200 libnl-route-3.so.200"), the floor also runs with
# those libraries loaded ("preload"): its ratio is what loading them costs a start.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-21}
memory_runs=${3:-7}
quillon=$build/src/app/quillon
floor=$build/bench/ui/bench_ui_floor
watch=$build/bench/ui/bench_ui_watch
for tool in Xvfb trayer xdpyinfo dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)"; exit 1; }
done
cmake --build "$build" --target quillon bench_ui_floor bench_ui_watch >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-ui-bench.XXXXXX")
# A desktop's runtime folder (the instance lock, the session bus) is a tmpfs.
runtime=$(mktemp -d /dev/shm/quillon-ui-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

display=":$((300 + $$ % 600))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A desktop has a session bus; Qt asks it for a StatusNotifier host before it docks the icon.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
trayer --edge top --align left --widthtype pixel --width 120 --heighttype pixel --height 24 \
  --SetDockType true --expand false >/dev/null 2>&1 &
pids+=($!)
sleep 1

# One adapter on the simulated machine, and settings.ini as Quillon leaves it after its first
# start (all six profiles there), so no run writes the file at start.
cat >"$work/machine.json" <<'JSON'
{"adapters": [{"SettingID": "{sim0}", "MACAddress": "02:00:00:00:00:07", "ServiceName": "veth",
  "Caption": "[00000002] sim0", "IPAddress": ["192.168.7.7"], "IPSubnet": ["255.255.255.0"]}]}
JSON
printf '[Settings]\nLanguage=en\nMinimizeNotExit=1\nDevices=1\n[Device0]\nCaption=[00000002] sim0\nSettingID={sim0}\n' \
  >"$work/settings.ini"
export QUILLON_PLATFORM=sim QUILLON_SIM_STATE=$work/machine.json QUILLON_SETTINGS=$work/settings.ini
"$watch" --window Quillon -- "$quillon" >/dev/null
cp "$work/settings.ini" "$work/settings.template"

# Prints the figure NAME of one watched run of the program.
figure() {
  local name=$1; shift
  cp "$work/settings.template" "$work/settings.ini"
  local line
  line=$("$watch" "$@") || { echo "run failed: $* ($line)" >&2; return; }
  sed -n "s/.*$name=\([0-9.]*\).*/\1/p" <<<"$line"
}

declare -A values
record() {
  [ -n "$2" ] || { echo "a run of $1 gave no figure" >&2; exit 1; }
  values[$1]+="$2 "
}
programs=(quillon)
declare -A program_file=([quillon]=$quillon)
declare -A program_window=([quillon]=Quillon [before]=Quillon [preload]=Floor)
if [ -n "${QUILLON_BEFORE:-}" ]; then
  programs=(before quillon)
  program_file[before]=$QUILLON_BEFORE
fi
if [ -n "${QUILLON_FLOOR_PRELOAD:-}" ]; then
  # Through a shell that execs the floor: the preload run pays one exec more than the floor.
  printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' "$QUILLON_FLOOR_PRELOAD" "$floor" \
    >"$work/floor-preload"
  chmod +x "$work/floor-preload"
  programs+=(preload)
  program_file[preload]=$work/floor-preload
fi
one_round() {
  record floor_window "$(figure map_ms --window Floor -- "$floor")"
  record bare_window "$(figure map_ms --window Floor -- "$floor" --without-tray)"
  for p in "${programs[@]}"; do
    record "${p}_window" "$(figure map_ms --window "${program_window[$p]}" -- "${program_file[$p]}")"
  done
  record floor_tray "$(figure tray_ms --tray -- "$floor" -h)"
  for p in "${programs[@]}"; do record "${p}_tray" "$(figure tray_ms --tray -- "${program_file[$p]}" -h)"; done
}

one_round >/dev/null # warm-up: caches, fonts
values=()
for _ in $(seq "$runs"); do one_round; done
for _ in $(seq "$memory_runs"); do
  record floor_memory "$(figure rss_kib --window Floor --hide-idle 3000 -- "$floor")"
  for p in "${programs[@]}"; do
    record "${p}_memory" "$(figure rss_kib --window "${program_window[$p]}" --hide-idle 3000 -- "${program_file[$p]}")"
  done
done

# "median min max" of the numbers given.
summary() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1], a[NR]}'; }
report() {
  local label=$1 key=$2 unit=$3 target=$4 p
  read -r fm fmin fmax <<<"$(summary "${values[floor_$key]}")"
  printf '%-7s floor   %8.1f %s (%.1f-%.1f)\n' "$label" "$fm" "$unit" "$fmin" "$fmax"
  for p in "${programs[@]}"; do
    read -r qm qmin qmax <<<"$(summary "${values[${p}_$key]}")"
    awk -v l="$label" -v p="$p" -v u="$unit" -v t="$target" -v fm="$fm" -v qm="$qm" -v qmin="$qmin" \
      -v qmax="$qmax" 'BEGIN {
        r = qm / fm
        verdict = p == "preload" ? "(what the preloaded libraries cost; no target)" \
          : sprintf("(target <= %s) %s", t, (r <= t ? "met" : "NOT MET"))
        printf "%-7s %-7s %8.1f %s (%.1f-%.1f)   ratio %.2f %s\n",
          l, p, qm, u, qmin, qmax, r, verdict }'
  done
}
echo "medians (min-max) of $runs interleaved runs ($memory_runs for memory), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
report window window ms 0.75
read -r bm bmin bmax <<<"$(summary "${values[bare_window]}")"
read -r fm _ <<<"$(summary "${values[floor_window]}")"
awk -v bm="$bm" -v bmin="$bmin" -v bmax="$bmax" -v fm="$fm" 'BEGIN {
  printf "window  bare    %8.1f ms (%.1f-%.1f)   ratio %.2f (the floor without its tray icon)\n",
    bm, bmin, bmax, bm / fm }'
report tray tray ms 1.05
report memory memory KiB 1.05
