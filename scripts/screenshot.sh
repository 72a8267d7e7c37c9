#!/usr/bin/env bash
# Renders every window of Quillon under the Openbox window manager with trayer as tray host, on
# the simulated machine with a sample settings.ini, into docs/: screenshot-main.png (the main
# window), -progress (an activation's results), -addresses, -scripts, -info, -admin (the
# administrator account window a user without rights meets at start) and -main-ipv6-en and -de
# (the main window's IPv6 group in English and German). Needs xvfb, openbox, trayer, xdotool and
# imagemagick (scripts/install-deps.sh).
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/failure-report.sh"
build=${QUILLON_BUILD_DIR:-$top/build}
program="$build/src/app/quillon"
[ -x "$program" ] || bash "$top/scripts/build.sh"
# shellcheck source=sim-desktop.sh
source "$top/scripts/sim-desktop.sh"

start_desktop_scratch

cat > "$work/settings.ini" <<'INI'
[Settings]
Language=en
CurrentTab=0
LastActive=0
MinimizeNotExit=1
Devices=2
[Device0]
Caption=[00000002] Intel Ethernet I219-V
SettingID={enp3s0}
MACAddress=02:00:00:00:00:02
ServiceName=e1000e
[Device1]
Caption=[00000003] Wireless AX200
SettingID={wlp4s0}
MACAddress=02:00:00:00:00:03
ServiceName=iwlwifi
[0]
name=Office
DeviceID=0
IPradio=1
IPList=192.168.10.25:255.255.255.0|192.168.10.26:255.255.255.0|192.168.10.27:255.255.255.0|
GatewayList=192.168.10.1|
DNSradio=1
DNSList=192.168.10.2|9.9.9.9|
WINSList=192.168.10.3|
chkIP=1
chkDNS=1
chkComputername=1
ComputerName=desk-17
chkWorkgroup=1
Workgroup=OFFICE
chkPrinter=1
PrinterName=Laser-2F
chkScript=1
ScriptPath=mount-shares.sh
ShowInTray=1
[1]
name=Home
DeviceID=1
IPradio=0
DNSradio=0
ShowInTray=1
[2]
name=Lab
ShowInTray=1
[3]
name=Travel
ShowInTray=1
[4]
name=SET4
ShowInTray=1
[5]
name=SET5
ShowInTray=1
INI
printf '#!/bin/sh\nmount /srv/shares\n' > "$work/mount-shares.sh"
cat > "$work/machine.json" <<'JSON'
{
  "adapters": [
    {"SettingID": "{enp3s0}", "MACAddress": "02:00:00:00:00:02", "ServiceName": "e1000e",
     "Caption": "[00000002] Intel Ethernet I219-V", "IPAddress": ["192.168.10.25"],
     "IPSubnet": ["255.255.255.0"], "DefaultIPGateway": ["192.168.10.1"]}
  ],
  "connectionNames": {"{enp3s0}": "Wired connection 1", "{wlp4s0}": "Home Wi-Fi"},
  "hostName": "desk-17", "workgroup": "OFFICE",
  "printers": [{"name": "Laser-2F"}], "defaultPrinter": "Laser-2F"
}
JSON

start_xvfb 1024x768x24 || true
pids+=("$xvfb_pid")
x_answers || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
start_window_manager || { echo "screenshot: openbox did not start" >&2; exit 1; }
pids+=("$wm_pid")
start_tray_host || { echo "screenshot: trayer did not start" >&2; exit 1; }
pids+=("$tray_pid")
mkdir -p "$top/docs"

# Takes WINDOW with its frame into docs/screenshot-NAME.png.
take() {
  local window=$1 name=$2
  sleep 1
  import -frame -window "$window" "$top/docs/screenshot-$name.png"
  echo "screenshot: $top/docs/screenshot-$name.png"
}

# A user without rights, no desktop authorization and no stored account: the start asks for one.
mkdir -p -m 700 "$work/user"
printf '[Settings]\nLanguage=en\n' > "$work/user/settings.ini"
printf '{"isAdmin": false, "currentUser": "user", "adapters": []}\n' > "$work/user/machine.json"
start_sim_quillon "$program" "$work/user"
admin=$(find_window --name '^Start in Admin-Mode$')
[ -n "$admin" ] || { echo "screenshot: the administrator window did not appear" >&2; exit 1; }
take "$admin" admin
kill "$quillon_pid"
wait "$quillon_pid" 2>/dev/null || true

start_sim_quillon "$program" "$work"
pids+=("$quillon_pid")
main=$(find_window --name '^Quillon$')
[ -n "$main" ] || { echo "screenshot: the main window did not appear" >&2; exit 1; }

# Opens a window with CONTROL of the main window, takes it as NAME and closes it.
take_side_window() {
  local control=$1 title=$2 name=$3 window
  click_control "$main" "$control"
  window=$(find_window --name "$title")
  [ -n "$window" ] || { echo "screenshot: the $name window did not appear" >&2; exit 1; }
  take "$window" "$name"
  # Openbox closes the active window on Alt+F4, as the close box does.
  xdotool windowactivate --sync "$window" key alt+F4
  sleep 0.5
}

take "$main" main
take_side_window btnScript '^Scripts$' scripts
take_side_window btnInfo '^Info$' info
click_control "$main" btnActivate
progress=$(find_window --name '^Office$')
[ -n "$progress" ] || { echo "screenshot: the progress dialog did not appear" >&2; exit 1; }
take "$progress" progress
kill "$quillon_pid"
wait "$quillon_pid" 2>/dev/null || true

# Profile 0 gets an IPv6 group too: its further addresses in the additional addresses window,
# and the group itself behind the IP group's IPv6 switch, in English and German. The activation
# above ran without it, so its rows are the IPv4 groups' alone.
sed -i '/^\[0\]$/a chkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8:10::25/64|2001:db8:10::26/64|\nIPv6Gateway=fe80::1\nIPv6GatewayMetric=100\nIPv6DNSList=2001:db8:10::2|2620:fe::fe|' \
  "$work/settings.ini"
for language in en de; do
  sed -i "s/^Language=.*/Language=$language/" "$work/settings.ini"
  start_sim_quillon "$program" "$work"
  pids+=("$quillon_pid")
  main=$(find_window --name '^Quillon$')
  [ -n "$main" ] || { echo "screenshot: the main window did not appear" >&2; exit 1; }
  [ "$language" = de ] || take_side_window btnMoreIP '^Additional Addresses$' addresses
  click_control "$main" btnIPv6
  take "$main" "main-ipv6-$language"
  kill "$quillon_pid"
  wait "$quillon_pid" 2>/dev/null || true
done
