#!/usr/bin/env bash
# Under Xvfb with a real XEmbed tray host (trayer): Quillon starts hidden in the tray, a left
# click on its icon opens the tray menu, and choosing a profile there activates it on the
# simulated machine. Exit 77 (skipped) when Xvfb, trayer or xdotool are missing.
set -euo pipefail
program=$1
# shellcheck source=../../../scripts/sim-desktop.sh
source "$(dirname "$0")/../../../scripts/sim-desktop.sh"
for tool in Xvfb trayer xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

start_desktop_scratch

cat > "$work/settings.ini" <<'INI'
[Settings]
Language=en
Devices=1
MinimizeNotExit=1
SilentMode=0
[Device0]
Caption=[00000002] sim0
SettingID={sim0}
MACAddress=02:00:00:00:00:07
ServiceName=veth
[0]
name=NotInTray
ShowInTray=0
[1]
name=AlsoNot
ShowInTray=0
[2]
name=TrayTarget
ShowInTray=1
DeviceID=0
chkIP=1
IPradio=1
IPList=10.20.30.40:255.255.255.0|
GatewayList=10.20.30.1|
[3]
ShowInTray=0
[4]
ShowInTray=0
[5]
ShowInTray=0
INI
write_one_adapter_machine "$work/machine.json"

start_xvfb 800x600x24 || true
pids+=("$xvfb_pid")
x_answers || { echo "FAIL: Xvfb did not answer within 30 s"; exit 1; }

start_tray_host || { echo "FAIL: trayer did not start"; exit 1; }
pids+=("$tray_pid")

start_sim_quillon "$program" "$work" -h >"$work/quillon.log" 2>&1
pids+=("$quillon_pid")

# The icon is the first client trayer embeds: it sits at the left end of the tray's bar.
icon=$(find_window --classname quillon)
if [ -z "$icon" ]; then
  echo "FAIL: the tray icon did not appear"; cat "$work/quillon.log"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$icon")"
if xdotool search --onlyvisible --name '^Quillon$' >/dev/null 2>&1; then
  echo "FAIL: -h showed the main window"; exit 1
fi

# The menu is a window of its own: wait until it shows (a busy machine may take a while)
# before choosing its entry.
shown_windows() { xdotool search --onlyvisible --classname quillon 2>/dev/null | wc -l; }
before=$(shown_windows)
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
for _ in $(seq 100); do
  [ "$(shown_windows)" -gt "$before" ] && break
  sleep 0.1
done
sleep 0.3
xdotool key Down Return

for _ in $(seq 100); do
  grep -q '10.20.30.40' "$work/machine.json" && break
  sleep 0.1
done
if ! grep -q '"EnableStatic"' "$work/machine.json" || ! grep -q '10.20.30.40' "$work/machine.json"; then
  echo "FAIL: choosing TrayTarget in the tray menu applied nothing"; cat "$work/machine.json"; exit 1
fi
grep -q '^LastActive=2' "$work/settings.ini" || { echo "FAIL: LastActive is not 2"; exit 1; }
echo "PASS: the tray menu activated profile 2"
