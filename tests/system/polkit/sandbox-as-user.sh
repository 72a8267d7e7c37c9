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

# MODE (plain, or nm for adapter 0 managed by NetworkManager) and the polkit actions asked for.
applies_as_user() {
  local mode=$1 screen=$scratch/screen-$1 status=0 action line nm=""
  shift
  [ "$mode" != nm ] || nm=1
  on_terminal_typing_password "$screen" quillon \
    env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$scratch/tmp" QUILLON_BUILD_DIR="$build" \
    QUILLON_SANDBOX_NM="$nm" bash "$top/scripts/sandbox.sh" --as-user -as 0 || status=$?
  expect_equal "$mode: exit status" 0 "$status"
  expect_match "$mode: run as the user" \
    'Quillon runs as quillon-user \(uid [0-9]+\), no account stored' "$screen"
  for action in "$@"; do
    expect_match "$mode: polkit's text agent asked" "AUTHENTICATING FOR $action ==" "$screen"
  done
  for line in "IP \\+ Subnet Mask: OK" "Default Gateway: OK" "DNS Server: OK" "^Done"; do
    expect_match "$mode: result" "$line" "$screen"
  done
  expect_equal "$mode: folders left behind" "" "$(find "$scratch/tmp" -mindepth 1 -maxdepth 1)"
  [ "$failures" -eq 0 ] || cat "$screen"
}

applies_as_user plain org.quillon.apply
# Quillon calls NetworkManager itself, as the user: the same text agent asks for it.
applies_as_user nm org.freedesktop.NetworkManager.settings.modify.system \
  org.freedesktop.NetworkManager.network-control

# Where hostnamed keeps the names, the PC name still goes through the helper, which hostnamed
# takes from root without asking: polkit asks once, for the helper's action, with the
# workgroup's change in the same authorization, and never for hostnamed's own action.
screen=$scratch/screen-names
status=0
on_terminal_typing_password "$screen" quillon \
  env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$scratch/tmp" QUILLON_BUILD_DIR="$build" \
  QUILLON_SANDBOX_NM=1 bash "$top/scripts/sandbox.sh" --as-user -as 2 || status=$?
expect_equal "names: exit status" 0 "$status"
expect_equal "names: the helper's action asked once" 1 \
  "$(grep -c 'AUTHENTICATING FOR org.quillon.apply ==' "$screen" || true)"
expect_equal "names: hostnamed's own action not asked" 0 \
  "$(grep -c 'AUTHENTICATING FOR org.freedesktop.hostname1' "$screen" || true)"
expect_match "names: result" 'PC Name: OK' "$screen"
expect_match "names: result" 'Workgroup: OK' "$screen"
[ "$failures" -eq 0 ] || cat "$screen"

status=0
# The scripts from where nobody may read them (a checkout under /root is out of its reach).
cp -r "$top/scripts" "$scratch/scripts"
chmod -R a+rX "$scratch/scripts"
runuser -u nobody -- env -i PATH="$PATH" bash "$scratch/scripts/sandbox.sh" --as-user -as 0 \
  >"$scratch/refused" 2>&1 || status=$?
expect_equal "exit status without root" 1 "$status"
expect_match "the reason without root" 'sandbox: --as-user needs root' "$scratch/refused"

report
