#!/usr/bin/env bash
# The installer as a user's silent run would meet it, in a wine prefix of its own: the files in
# Program Files, the Start-menu entry, the uninstall entry, (with /AUTOSTART) the Run value and
# the apply service (with /GROUP, the group it admits); then the uninstaller, which removes all
# of that and leaves the settings.
#   installer-test.sh <quillon-setup-x64.exe>
set -euo pipefail
installer=$1
fail() { echo "installer-test: $*" >&2; exit 1; }
[ -f "$installer" ] || fail "no installer at $installer (scripts/build-windows.sh makes it)"

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No Mono or Gecko offers, and no menu entries of the host made from the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot --init >/dev/null 2>&1
wineserver -w

drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Quillon"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillon.lnk"
settings=$(echo "$drive"/users/*/AppData/Roaming)/Quillon/settings.ini
uninstall_key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillon]'

service_key='[System\\CurrentControlSet\\Services\\QuillonApply]'

wine "$installer" /S /AUTOSTART /GROUP=Users >/dev/null 2>&1 || fail "the silent install ended with $?"
wineserver -w
for file in quillon.exe quillon-restore-watcher.exe quillon-apply-service.exe README.md LICENSE uninstall.exe \
            QLN-Help/qln2help_en.htm; do
  [ -f "$folder/$file" ] || fail "not installed: Program Files/Quillon/$file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
grep -qF "$uninstall_key" "$WINEPREFIX/system.reg" || fail "no uninstall entry"
grep -A12 -F "$uninstall_key" "$WINEPREFIX/system.reg" \
  | grep -qF '"UninstallString"="\"C:\\Program Files\\Quillon\\uninstall.exe\""' \
  || fail "the uninstall entry names no uninstaller in Program Files"
run_value='"Quillon"="\"C:\\Program Files\\Quillon\\quillon.exe\" -h"'
grep -A12 -F "$service_key" "$WINEPREFIX/system.reg" \
  | grep -F '"ImagePath"=' | grep -qF 'C:\\Program Files\\Quillon\\quillon-apply-service.exe' \
  || fail "the apply service is not registered with the installed program"
grep -A3 -F '[System\\CurrentControlSet\\Services\\QuillonApply\\Parameters]' \
  "$WINEPREFIX/system.reg" | grep -qF '"AdmittedGroup"="S-1-5-32-545"' \
  || fail "/GROUP=Users is not the group the service admits"
grep -qF "$run_value" "$WINEPREFIX/user.reg" || fail "/AUTOSTART made no Run value"

# What the program and its user made meanwhile stays: the settings in the user's folder, and one
# an administrator kept beside the program.
mkdir -p "$(dirname "$settings")"
echo '[Settings]' >"$settings"
echo '[Settings]' >"$folder/settings.ini"
wine "C:\\Program Files\\Quillon\\uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller ended with $?"
# The uninstaller runs on from a copy of itself in Temp; wait for it.
wineserver -w
left=$(cd "$folder" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./settings.ini " ] || fail "left in Program Files/Quillon: $left"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
! grep -qF "$uninstall_key" "$WINEPREFIX/system.reg" || fail "the uninstall entry is still there"
! grep -qF '"Quillon"=' "$WINEPREFIX/user.reg" || fail "the Run value is still there"
! grep -qF "$service_key" "$WINEPREFIX/system.reg" || fail "the apply service is still registered"
[ -f "$settings" ] || fail "the user's settings went"
echo "installer-test: installed, found and removed again; the settings stayed"
