#!/usr/bin/env bash
# Takes docs/screenshot-main.png: the main window under Xvfb, on the simulated machine, with a
# sample settings.ini. Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$top/build}
program="$build/src/app/quillon"
[ -x "$program" ] || bash "$top/scripts/build.sh"
# shellcheck source=sim-desktop.sh
source "$top/scripts/sim-desktop.sh"

work=$(mktemp -d)
xvfb_pid=""
quillon_pid=""
cleanup() {
  [ -n "$quillon_pid" ] && kill "$quillon_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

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
ScriptPath=/home/user/scripts/mount-shares.sh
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

start_xvfb ":$((100 + RANDOM % 800))" 1024x768x24
x_answers || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
start_sim_quillon "$program" "$work"
window=$(find_window --name '^Quillon$')
[ -n "$window" ] || { echo "screenshot: the main window did not appear" >&2; exit 1; }
sleep 1
mkdir -p "$top/docs"
import -window "$window" "$top/docs/screenshot-main.png"
echo "screenshot: $top/docs/screenshot-main.png"
