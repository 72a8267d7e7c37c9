#!/usr/bin/env bash
# quillon.exe started from a console program as cmd starts it: its answers must reach that
# console (read back from the terminal wine draws the console on) with the statuses a Linux
# terminal sees. And output redirected by the starter stays there.
#   parent-console-test.sh <emulator> <console-parent.exe> <quillon.exe> <version>
set -euo pipefail
emulator=$1
parent=$2
program=$3
version=$4
fail() { echo "parent-console-test: $*" >&2; failed=1; }
failed=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A portable copy: its settings.ini beside it.
cp "$program" "$work/quillon.exe"
printf '[Settings]\nLanguage=en\n[1]\nDeviceID=0\nchkIP=1\n[Device0]\nSettingID={00000000-0000-0000-0000-000000000000}\n' \
  >"$work/settings.ini"
windows_folder="Z:${work//\//\\}"

# Runs quillon.exe with the arguments under the console parent on a terminal of its own; sets
# screen (what the console showed, one line per line) and status.
run_in_console()
{
  local command
  command=$(printf '%q ' "$emulator" "$parent" "$windows_folder\\quillon.exe" "$@")
  status=0
  # The console draws blanks as cursor moves.
  screen=$(script -qefc "$command" /dev/null </dev/null 2>&1 \
             | perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g') \
    || status=$?
}

# arguments | status | a line the console shows
cases=(
  "--version|0|Quillon $version"
  "--help|0|Files, environment and more: QLN-Help\\qln2help_en.htm beside quillon.exe"
  "-as 7|2|Quillon: no profile \"7\" in $windows_folder\\settings.ini; nothing applied"
  "-a|2|Quillon: no profile number given; nothing applied"
  "--try 1 5|2|Quillon: --try waits 10 to 600 seconds, not \"5\"; nothing applied"
  # Profile 1's adapter is not on this machine: nothing to apply, and the end reaches the console.
  "-as 1|0|Done"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r arguments expected line <<<"$entry"
  # shellcheck disable=SC2086  # the arguments are words
  run_in_console $arguments
  [ "$status" = "$expected" ] || fail "$arguments: status $status, not $expected"
  grep -qxF -- "$line" <<<"$screen" || fail "$arguments: no line \"$line\" in the console:
$screen"
done

# Given a pipe, the program writes there and not into a console.
piped=$("$emulator" "$work/quillon.exe" --version 2>&1 | tr -d '\r')
[ "$piped" = "Quillon $version" ] || fail "--version into a pipe gave \"$piped\""

[ "$failed" = 0 ] && echo "parent-console-test: the console saw every answer"
exit "$failed"
