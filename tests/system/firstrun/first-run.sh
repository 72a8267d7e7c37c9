#!/usr/bin/env bash
# A new machine as CI meets it: scripts/install-deps.sh and scripts/build-windows.sh with no
# package lists fetched yet, no deb-src entries and a cache folder that does not exist. They must
# get past their first-run paths: the resolver unpacked for the NetworkManager bed, deb-src
# entries made from the system's own deb entries, Debian's Qt source fetched and unpacked (where
# QUILLON_WINDOWS_STOP_AFTER=sources ends the build, so the test stays short). The machine's apt
# configuration and lists are kept out of reach: overlays and tmpfs in a mount namespace.
set -euo pipefail
top=$1

if [ "${2:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: apt needs root"; exit 77; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  unshare --mount --propagation private bash "$0" "$top" --inside "$work"
  exit
fi
work=$3
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/apt-upper" "$work/apt-work"
mount -t overlay overlay -o "lowerdir=/etc/apt,upperdir=$work/apt-upper,workdir=$work/apt-work" /etc/apt
rm -f /etc/apt/sources.list.d/quillon-deb-src.*
for folder in /var/lib/apt/lists /var/cache/apt; do
  mount -t tmpfs tmpfs "$folder"
done
mkdir -p /var/lib/apt/lists/partial /var/cache/apt/archives/partial
system_hosts=$(grep -hoE '^[^#]*https?://[^/ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -oE 'https?://[^/ ]+' | sort -u || true)
had_deb_src=0
grep -qsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/* \
  && had_deb_src=1

echo "--- install-deps.sh with no package lists and no unpacked resolver"
status=0
QUILLON_RESOLVED_ROOT=$work/resolved bash "$top/scripts/install-deps.sh" >"$work/deps.log" 2>&1 \
  || status=$?
cat "$work/deps.log"
[ "$status" -eq 0 ] || fail "install-deps.sh ended with status $status"
[ -s "$work/resolved/version" ] || fail "install-deps.sh did not unpack systemd-resolved"

echo "--- build-windows.sh with a cache folder that does not exist"
cache=$work/no-cache-yet
status=0
QUILLON_CACHE=$cache QUILLON_WINDOWS_STOP_AFTER=sources QUILLON_WINDOWS_BUILD_DIR=$work/build-windows \
  bash "$top/scripts/build-windows.sh" >"$work/windows.log" 2>&1 || status=$?
cat "$work/windows.log"
[ "$status" -eq 0 ] || fail "build-windows.sh ended with status $status"
grep -q 'stopping there' "$work/windows.log" || fail "build-windows.sh did not reach the unpacked source"
ls "$cache"/work/qt6-base-*/qt6-base-*/CMakeLists.txt >/dev/null 2>&1 || fail "no unpacked qt6-base source below $cache"

if [ "$had_deb_src" -eq 0 ]; then
  derived=$(cat /etc/apt/sources.list.d/quillon-deb-src.* 2>/dev/null || true)
  [ -n "$derived" ] || fail "no deb-src entries were made"
  for host in $(grep -oE 'https?://[^/ ]+' <<<"$derived" | sort -u); do
    grep -qxF "$host" <<<"$system_hosts" || fail "the deb-src entries name $host, which no deb entry has"
  done
  echo "deb-src entries made from the system's own:"
  echo "$derived"
fi
echo "PASS: both scripts got past their first-run paths"
