#!/usr/bin/env bash
# The resolver backend's probe against the real systemd-resolved on a private bus, in fresh
# mount, network, UTS and PID namespaces (scripts/nm-bed.sh's bus and resolved alone), on a
# link of its own (a veth pair). Needs root.
# Usage: resolved-test.sh PROBE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=../../../scripts/nm-bed.sh
source "$top/scripts/nm-bed.sh"

readonly LINK=quillonr0

if [ "${1:-}" = "--inside" ]; then
  work=$2 probe=$3
  nm_bed_mounts "$work"
  nm_bed_start_bus "$work"
  nm_bed_start_resolved "$work"
  ip link add "$LINK" type veth peer name "${LINK}p"
  ip link set "$LINK" up
  status=0
  QUILLON_RESOLVED_LINK=$LINK "$probe" || status=$?
  [ "$status" -eq 0 ] || { echo "--- resolved's log (last lines):"; tail -n 40 "$work/resolved.log"; }
  exit "$status"
fi
[ "$(id -u)" -eq 0 ] || { echo "resolved-test.sh needs root" >&2; exit 1; }
[ -x "$NM_BED_RESOLVED_ROOT/lib/systemd/systemd-resolved" ] \
  || { echo "systemd-resolved is not unpacked: run scripts/nm-bed.sh prepare" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-resolved.XXXXXX")
status=0
nm_bed_rerun "$0" "$work" "$1" || status=$?
rm -rf "$work"
exit "$status"
