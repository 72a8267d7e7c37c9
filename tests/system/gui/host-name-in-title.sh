#!/usr/bin/env bash
# The host name a window manager shows beside the titles follows a rename: Xvfb with Openbox
# (which adds "(host)" to the title of a window from another host), Quillon on the simulated
# machine, whose host name is not the X server's. A profile that sets the PC name is activated
# from the main window; afterwards every window carries the new name in WM_CLIENT_MACHINE,
# Openbox's title shows it, and the windows stay where they were, the progress dialog on top.
# Then again from a second start while the main window is minimised: it stays so.
#
# Exit 77 (skipped) when Xvfb, openbox, xdotool or the X tools are missing.
set -euo pipefail
[ -n "${GUI_TEST_TRACE:-}" ] && set -x
program=$1
# shellcheck source=../../../scripts/sim-desktop.sh
source "$(dirname "$0")/../../../scripts/sim-desktop.sh"
for tool in Xvfb openbox xdotool xdpyinfo xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

start_desktop_scratch
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cat >"$work/settings.ini" <<'INI'
[Settings]
Language=en
Devices=1
MinimizeNotExit=1
SilentMode=0
CurrentTab=0
[Device0]
Caption=[00000002] sim0
SettingID={sim0}
MACAddress=02:00:00:00:00:07
ServiceName=veth
[0]
name=Office
DeviceID=0
chkIP=0
chkDNS=0
chkComputername=1
ComputerName=renamed-pc
INI
write_one_adapter_machine "$work/machine.json"

start_xvfb 1024x768x24 || true
pids+=("$xvfb_pid")
x_answers || { echo "FAIL: Xvfb did not answer within 30 s"; exit 1; }
start_window_manager || { echo "FAIL: openbox did not take the screen"; exit 1; }
pids+=("$wm_pid")

start_sim_quillon "$program" "$work" >"$work/quillon.log" 2>&1
pids+=("$quillon_pid")
main=$(find_window --name '^Quillon')
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; cat "$work/quillon.log"; exit 1; }
sleep 0.5

# The value of PROPERTY on WINDOW as xprop prints it, quotes and all.
property() {
  xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]*= //p'
}

pid_before=$(property "$main" _NET_WM_PID)
origin_before=$(client_origin "$main")
click_control "$main" btnActivate
dialog=$(find_window --name '^Office$')
[ -n "$dialog" ] || { echo "FAIL: no progress dialog is shown"; cat "$work/quillon.log"; exit 1; }
for _ in $(seq 50); do
  [ "$(property "$main" WM_CLIENT_MACHINE)" = '"renamed-pc"' ] && break
  sleep 0.1
done
sleep 0.5

grep -q '"hostName": "renamed-pc"' "$work/machine.json" \
  || fail "the simulated machine was not renamed: $(cat "$work/machine.json")"
for window in "$main" "$dialog"; do
  machine=$(property "$window" WM_CLIENT_MACHINE)
  [ "$machine" = '"renamed-pc"' ] || fail "window $window: WM_CLIENT_MACHINE is $machine"
done
title=$(property "$main" _NET_WM_VISIBLE_NAME)
[ "$title" = '"Quillon (renamed-pc)"' ] || fail "Openbox titles the main window $title"
[ "$(property "$main" _NET_WM_PID)" = "$pid_before" ] || fail "_NET_WM_PID changed"
[ "$(client_origin "$main")" = "$origin_before" ] \
  || fail "the main window moved from $origin_before to $(client_origin "$main")"
window_viewable "$main" || fail "the main window is no longer shown"
[ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ] \
  || fail "the progress dialog lost the focus to $(xdotool getactivewindow 2>/dev/null) (main $main)"
click_control "$dialog" progress.btnClose
wait_window_gone "$dialog" || fail "OK did not close the progress dialog"
[ "$failures" -eq 0 ] && echo "ok: the windows carry the new host name, in place, the dialog on top"

# A minimised main window (no tray to hide into) stays minimised through a rename that a second
# start hands over, and shows the new name when it comes back.
sed -i 's/^ComputerName=.*/ComputerName=second-pc/' "$work/settings.ini"
xdotool windowminimize "$main"
wait_window_gone "$main" || fail "the main window did not minimise"
start_sim_quillon "$program" "$work" -a 0 >>"$work/quillon.log" 2>&1
second=$quillon_pid
for _ in $(seq 100); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$second" 2>/dev/null && fail "the second start did not end with its activation"
sleep 0.5
machine=$(property "$main" WM_CLIENT_MACHINE)
[ "$machine" = '"second-pc"' ] || fail "minimised: WM_CLIENT_MACHINE is $machine"
window_viewable "$main" && fail "the rename brought the minimised main window back"
property "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN \
  || fail "the minimised main window is no longer minimised: $(property "$main" _NET_WM_STATE)"
dialog=$(find_window --name '^Office$')
[ -n "$dialog" ] && click_control "$dialog" progress.btnClose
xdotool windowactivate "$main"
for _ in $(seq 50); do
  window_viewable "$main" && break
  sleep 0.1
done
title=$(property "$main" _NET_WM_VISIBLE_NAME)
[ "$title" = '"Quillon (second-pc)"' ] || fail "brought back, Openbox titles the main window $title"
[ "$failures" -eq 0 ] && echo "ok: a minimised window stays minimised and comes back with the new name"

if [ "$failures" -gt 0 ]; then
  cat "$work/quillon.log"
  exit 1
fi
echo "PASS: the window titles follow the renamed host"
