#!/usr/bin/env bash
# The windows as a user meets them on a desktop: Xvfb with the Openbox window manager and
# trayer as tray host, Quillon on the simulated machine, driven with xdotool and read back from
# the X server, the simulated machine and settings.ini.
#
# - Activate from the main window's button, and from the tray menu with the main window shown,
#   minimised, and hidden in the tray: each time the progress dialog appears and stays mapped
#   until OK; with "Close activation dialog automatically" it closes by itself.
# - The scripts window stays open while the user types, and OK saves the typed text.
#
# Exit 77 (skipped) when Xvfb, openbox, trayer or xdotool are missing.
set -euo pipefail
[ -n "${GUI_TEST_TRACE:-}" ] && set -x
program=$1
# shellcheck source=../../../scripts/sim-desktop.sh
source "$(dirname "$0")/../../../scripts/sim-desktop.sh"
for tool in Xvfb openbox trayer xdotool xdpyinfo xwininfo xprop jq; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

start_desktop_scratch
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

echo 'echo before' >"$work/before.sh"
chmod +x "$work/before.sh"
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
ShowInTray=1
DeviceID=0
chkIP=1
IPradio=1
IPList=10.20.30.40:255.255.255.0|
GatewayList=10.20.30.1|
chkDNS=0
[1]
name=Scripted
ShowInTray=0
DeviceID=0
chkIP=0
chkDNS=0
ScriptPath=before.sh
[2]
ShowInTray=0
[3]
ShowInTray=0
[4]
ShowInTray=0
[5]
ShowInTray=0
INI
write_one_adapter_machine "$work/machine.json"

start_xvfb 1024x768x24 || true
pids+=("$xvfb_pid")
x_answers || { echo "FAIL: Xvfb did not answer within 30 s"; exit 1; }
start_window_manager || { echo "FAIL: openbox did not take the screen"; exit 1; }
pids+=("$wm_pid")
start_tray_host || { echo "FAIL: trayer did not start"; exit 1; }
pids+=("$tray_pid")

start_sim_quillon "$program" "$work" >"$work/quillon.log" 2>&1
pids+=("$quillon_pid")
main=$(find_window --name '^Quillon$')
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; cat "$work/quillon.log"; exit 1; }
icon=""
for _ in $(seq 50); do
  for candidate in $(xdotool search --classname quillon 2>/dev/null); do
    [ "$candidate" = "$main" ] && continue
    xwininfo -id "$candidate" | grep -q 'Width: 22' && icon=$candidate
  done
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || { echo "FAIL: the tray icon did not appear"; exit 1; }
sleep 0.5

activations() {
  jq '[.calls[]? | select(.method == "EnableStatic")] | length' "$work/machine.json"
}

# Waits until the simulated machine has seen more than COUNT activations.
wait_activation_after() {
  local count=$1
  for _ in $(seq 100); do
    [ "$(activations)" -gt "$count" ] && return 0
    sleep 0.1
  done
  return 1
}

# The progress dialog carries the profile's name as its caption once the profile is read.
progress_dialog() {
  xdotool search --onlyvisible --name '^Office$' 2>/dev/null | head -1 || true
}

choose_in_tray_menu() {
  local keys=$1
  click_in "$icon" 11 11
  sleep 0.7
  # shellcheck disable=SC2086
  xdotool key $keys
}

# After an activation that started with COUNT earlier ones: the dialog is mapped, still mapped
# two seconds later, and goes only with its OK button.
expect_dialog_until_ok() {
  local what=$1 count=$2 dialog
  if ! wait_activation_after "$count"; then
    fail "$what: nothing was applied"
    return
  fi
  dialog=$(find_window --name '^Office$')
  if [ -z "$dialog" ]; then
    fail "$what: no progress dialog is shown"
    return
  fi
  sleep 2
  if ! window_viewable "$dialog"; then
    fail "$what: the progress dialog went away before OK"
    return
  fi
  click_control "$dialog" progress.btnClose
  if ! wait_window_gone "$dialog"; then
    fail "$what: OK did not close the progress dialog"
  else
    echo "ok: $what: the dialog stayed until OK"
  fi
}

show_main_window() {
  choose_in_tray_menu "Up Return"
  for _ in $(seq 30); do
    window_viewable "$main" && return 0
    sleep 0.1
  done
  fail "the tray menu's Quillon item did not bring the main window back"
}

# Activate in the shown main window.
count=$(activations)
click_control "$main" btnActivate
expect_dialog_until_ok "Activate in the main window" "$count"

# The tray menu with the main window shown.
count=$(activations)
choose_in_tray_menu "Down Return"
expect_dialog_until_ok "tray menu, main window shown" "$count"

# The tray menu at once after the window manager minimised the main window.
count=$(activations)
xdotool windowminimize "$main"
choose_in_tray_menu "Down Return"
expect_dialog_until_ok "tray menu, main window minimised" "$count"

# The tray menu with the main window hidden in the tray.
for _ in $(seq 30); do
  window_viewable "$main" || break
  sleep 0.1
done
window_viewable "$main" && fail "minimising did not hide the main window into the tray"
count=$(activations)
choose_in_tray_menu "Down Return"
expect_dialog_until_ok "tray menu, main window hidden in the tray" "$count"

# Silent: the dialog closes by itself after a run without errors.
sed -i 's/^SilentMode=0/SilentMode=1/' "$work/settings.ini"
count=$(activations)
choose_in_tray_menu "Down Return"
if wait_activation_after "$count"; then
  sleep 1
  [ -z "$(progress_dialog)" ] && echo "ok: a silent run closed its dialog by itself" \
    || fail "a silent run without errors left its dialog open"
else
  fail "silent run: nothing was applied"
fi
sed -i 's/^SilentMode=1/SilentMode=0/' "$work/settings.ini"

# Opens the scripts window from the shown tab and prints its id (nothing when it does not come).
open_scripts_window() {
  click_control "$main" btnScript
  find_window --name '^Scripts$'
}

# Clicks into the editor and types a line there, at the speed of a quick typist.
type_into_editor() {
  click_control "$1" scripts.SynScript
  xdotool key ctrl+End Return
  xdotool type --delay 60 "echo hello"
  sleep 1
}

# Profile 0 has no script, so its editor is disabled. After the window was closed with Cancel,
# the typed space used to press Cancel again: the window closed by itself while typing.
show_main_window
scripts=$(open_scripts_window)
if [ -z "$scripts" ]; then
  fail "the scripts window did not appear"
else
  click_control "$scripts" scripts.btnCancel
  wait_window_gone "$scripts" || fail "Cancel did not close the scripts window"
  scripts=$(open_scripts_window)
  type_into_editor "$scripts"
  if window_viewable "$scripts"; then
    echo "ok: typing into a disabled editor after Cancel leaves the scripts window open"
    click_control "$scripts" scripts.btnCancel
    wait_window_gone "$scripts" || fail "Cancel did not close the scripts window"
  else
    fail "the scripts window went away while typing (after Cancel, no script chosen)"
  fi
  grep -q '^ScriptPath=' <(sed -n '/^\[0\]/,/^\[1\]/p' "$work/settings.ini") \
    && fail "typing without a script stored a ScriptPath"
fi

# Profile 1 has before.sh: typing keeps the window open and OK saves the text.
click_control "$main" secondTab
sleep 0.5
scripts=$(open_scripts_window)
if [ -z "$scripts" ]; then
  fail "the scripts window did not appear for profile 1"
else
  type_into_editor "$scripts"
  if ! window_viewable "$scripts"; then
    fail "the scripts window went away while typing"
  else
    click_control "$scripts" scripts.btnSave
    if ! wait_window_gone "$scripts"; then
      fail "OK did not close the scripts window"
    elif ! grep -q '^echo hello' "$work/before.sh"; then
      fail "the typed text was not saved: $(cat "$work/before.sh")"
    elif ! grep -q '^ScriptPath=before.sh' "$work/settings.ini"; then
      fail "ScriptPath was not kept"
    else
      echo "ok: the scripts window stayed open while typing and OK saved the text"
    fi
  fi
fi

if [ "$failures" -gt 0 ]; then
  cat "$work/quillon.log"
  exit 1
fi
echo "PASS: the windows behave under a window manager with a tray"
