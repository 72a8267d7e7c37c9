#!/usr/bin/env bash
# scripts/sandbox.sh --as-user: the sandbox's ordinary user, with no account stored, applies a
# profile through pkexec, typing the password into polkit's text agent on a terminal; the
# sandbox ends with status 0 and leaves no folder behind. Without root the mode refuses with a
# message and status 1.
# Usage: sandbox-as-user.sh TOP BUILD
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../activation/checks.sh
source "$here/../activation/checks.sh"
# shellcheck source=terminal.sh
source "$here/terminal.sh"

top=$1 build=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: pkexec is set-user-ID root, which needs a real root to set up the namespaces"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
# The sandbox's user reaches its programs and settings below here.
chmod 755 "$scratch" "$scratch/tmp"

status=0
on_terminal_typing_password "$scratch/screen" quillon \
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$scratch/tmp" QUILLON_BUILD_DIR="$build" \
  bash "$top/scripts/sandbox.sh" --as-user -as 0 || status=$?
expect_equal "exit status" 0 "$status"
expect_match "run as the user" 'Quillon runs as quillon-user \(uid [0-9]+\), no account stored' \
  "$scratch/screen"
expect_match "polkit's text agent asked" 'Password:' "$scratch/screen"
for line in "IP \\+ Subnet Mask: OK" "Default Gateway: OK" "DNS Server: OK" "^Done"; do
  expect_match "result" "$line" "$scratch/screen"
done
expect_equal "folders left behind" "" "$(find "$scratch/tmp" -mindepth 1 -maxdepth 1)"

status=0
runuser -u nobody -- env -i PATH="$PATH" bash "$top/scripts/sandbox.sh" --as-user -as 0 \
  >"$scratch/refused" 2>&1 || status=$?
expect_equal "exit status without root" 1 "$status"
expect_match "the reason without root" 'sandbox: --as-user needs root' "$scratch/refused"

[ "$failures" -eq 0 ] || cat "$scratch/screen"
report
