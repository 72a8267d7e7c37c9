#!/usr/bin/env bash
# Runs a cross-built Qt Test program under wine. Its console output does not reach us there,
# so it writes its log to a file, which is shown afterwards; the exit status is the program's.
set -uo pipefail
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
"$(dirname "$0")/wine-emulator.sh" "$1" -o "$log,txt" "${@:2}"
status=$?
cat "$log"
exit $status
