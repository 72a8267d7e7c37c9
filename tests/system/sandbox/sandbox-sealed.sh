#!/usr/bin/env bash
# scripts/sandbox.sh run by a normal user (nobody, when this runs as root): applying a profile
# there ends with status 0, leaves no folder behind and writes nothing into the user's home; a
# profile of the proxy alone switches the proxy of a GNOME session the sandbox starts.
# As root the scripts and the built program are copied where nobody can read them (a checkout
# under /root is out of its reach), into a tree it cannot write, so the sandbox builds nothing.
# Exit 77 (skipped) when user namespaces are not available.
set -euo pipefail
top=$1 build=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp"
chmod 755 "$scratch"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(runuser -u nobody --)
  chown nobody "$scratch/home" "$scratch/tmp"
  # shellcheck source=../../../scripts/private-machine.sh
  source "$top/scripts/private-machine.sh"
  programs_for_every_account "$build/src/app/quillon" "$scratch/tree/build/src/app"
  cp -r "$top/scripts" "$scratch/tree/"
  chmod -R a+rX "$scratch/tree"
  top=$scratch/tree build=$scratch/tree/build
fi
"${as_user[@]}" unshare -rmnup --fork --mount-proc true 2>/dev/null \
  || { echo "SKIP: user namespaces are not available"; exit 77; }

status=0
"${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" TMPDIR="$scratch/tmp" \
  QUILLON_BUILD_DIR="$build" bash "$top/scripts/sandbox.sh" -as 0 >"$scratch/sandbox.log" 2>&1 \
  || status=$?

failed=0
if [ "$status" -ne 0 ]; then
  echo "FAIL: the sandbox ended with status $status"; failed=1
fi
if ! grep -q '^Done' "$scratch/sandbox.log"; then
  echo "FAIL: the activation in the sandbox did not finish"; failed=1
fi
# A profile of the desktop's proxy only, in a GNOME session the sandbox starts: it ends with
# the session's proxy switched, as gsettings prints it.
proxy_status=0
"${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" TMPDIR="$scratch/tmp" \
  QUILLON_BUILD_DIR="$build" QUILLON_SANDBOX_GNOME=1 bash "$top/scripts/sandbox.sh" -as 3 \
  >>"$scratch/sandbox.log" 2>&1 || proxy_status=$?
if [ "$proxy_status" -ne 0 ] \
  || ! grep -q "gsettings get org.gnome.system.proxy mode: 'manual'" "$scratch/sandbox.log" \
  || ! grep -q "org.gnome.system.proxy.http host: 'proxy.office.example'" "$scratch/sandbox.log"
then
  echo "FAIL: the sandbox's GNOME session did not get the profile's proxy (status $proxy_status)"
  failed=1
fi
# The sandbox's IPv6 profile: a static IPv6 address, gateway and name server on its first
# adapter, through the kernel of the sandbox's own namespace.
ipv6_status=0
"${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" TMPDIR="$scratch/tmp" \
  QUILLON_BUILD_DIR="$build" bash "$top/scripts/sandbox.sh" -as 4 >"$scratch/ipv6.log" 2>&1 \
  || ipv6_status=$?
cat "$scratch/ipv6.log" >>"$scratch/sandbox.log"
if [ "$ipv6_status" -ne 0 ] || ! grep -q '^IPv6: OK' "$scratch/ipv6.log"; then
  echo "FAIL: the sandbox's IPv6 profile was not applied (status $ipv6_status)"; failed=1
fi
left=$(find "$scratch/tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "FAIL: the sandbox left $left"; failed=1
fi
written=$(find "$scratch/home" -mindepth 1)
if [ -n "$written" ]; then
  echo "FAIL: the sandbox wrote into the user's home: $written"; failed=1
fi
if [ "$failed" -ne 0 ]; then
  cat "$scratch/sandbox.log"
  exit 1
fi
echo "PASS: the sandbox ended with status 0, applied its IPv6 profile, switched its GNOME session's proxy and left nothing behind"
