#!/usr/bin/env bash
# Runs the WMI reading test under wine inside a private network namespace with one veth pair:
# the end "qa" carries two addresses and a default route, and its peer "qb" the gateway. Wine
# starts afresh in there (a copy of the prefix, so a wineserver of its own), so what its WMI and
# IP helper report is this namespace's network.
#   wmi-reading-test.sh <emulator> <test.exe>
set -euo pipefail
emulator=$1
test_exe=$2
skip=77

if [ "$(id -u)" -ne 0 ] && ! unshare -rn true 2>/dev/null; then
  echo "wmi-reading-test: cannot make a network namespace here; skipped"
  exit $skip
fi

if [ "${QUILLON_IN_NAMESPACE:-}" != 1 ]; then
  unshare_flags=(--net --mount)
  [ "$(id -u)" -eq 0 ] || unshare_flags=(-r "${unshare_flags[@]}")
  exec env QUILLON_IN_NAMESPACE=1 unshare "${unshare_flags[@]}" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
source_prefix=${WINEPREFIX:-${QUILLON_CACHE:-$HOME/.cache/quillon}/wine-prefix}
# Other tests run wine in that prefix meanwhile, making and removing folders under Temp and
# replacing the registry files: the copy leaves Temp out and takes what a file holds when read
# (tar's status 1: a file changed or went while it was read).
mkdir "$work/prefix"
copied=0
tar -C "$source_prefix" --exclude='./drive_c/users/*/Temp/*' --ignore-failed-read \
    --warning=no-file-changed --warning=no-file-removed --warning=no-failed-read \
    -cf "$work/prefix.tar" . || copied=$?
[ "$copied" -le 1 ] || exit "$copied"
tar -C "$work/prefix" -xf "$work/prefix.tar"
rm "$work/prefix.tar"

ip link set lo up
ip link add qa address 02:00:5e:10:00:01 type veth peer name qb address 02:00:5e:10:00:02
ip addr add 192.0.2.10/24 dev qa
ip addr add 198.51.100.7/25 dev qa
ip -6 addr add 2001:db8:1::10/64 dev qa nodad
ip link set qa up
ip link set qb up
ip route add default via 192.0.2.1 dev qa
# The gateway's MAC address as the neighbour table holds it, for the network's fingerprint.
ip neigh add 192.0.2.1 lladdr 02:00:5e:10:00:09 dev qa nud permanent

# Wine takes the name servers from resolv.conf: one of this namespace's own, mounted over it in
# this mount namespace only.
printf 'nameserver 192.0.2.53\nnameserver 2001:db8:1::53\n' >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf

export WINEPREFIX=$work/prefix
export QUILLON_EXPECT_MAC=02:00:5E:10:00:01
export QUILLON_EXPECT_ADDRESSES=192.0.2.10,198.51.100.7
export QUILLON_EXPECT_MASKS=255.255.255.0,255.255.255.128
export QUILLON_EXPECT_GATEWAY=192.0.2.1
export QUILLON_EXPECT_GATEWAY_MAC=02:00:5E:10:00:09
export QUILLON_EXPECT_NAME=qa
export QUILLON_EXPECT_IPV6=2001:db8:1::10/64
export QUILLON_EXPECT_IPV6_DNS=2001:db8:1::53
"$emulator" "$test_exe"
