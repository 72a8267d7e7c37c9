#!/usr/bin/env bash
# Starts Quillon on a machine of its own: fresh user, network, mount, UTS and PID namespaces with
# two veth adapters (a DHCP server behind the second one), a private /etc (an overlay, so that
# resolv.conf, hostname and smb.conf can still be replaced atomically) and private DHCP client
# state. Everything Quillon changes there is real and vanishes when it ends; the host's network
# and files are never touched. No root needed.
#
#   scripts/sandbox.sh [quillon arguments...]     e.g. scripts/sandbox.sh -a 0
#   QUILLON_SANDBOX_NM=1 scripts/sandbox.sh         adapter 0 managed by NetworkManager (root)
#
# With QUILLON_SANDBOX_NM=1 the machine is scripts/nm-bed.sh's: a private NetworkManager,
# systemd-resolved and systemd-hostnamed on a bus of their own; adapter 0 is managed (a DHCP
# server behind it, so profile 1 "Home" takes it too), adapter 1 is not. `nmcli` and
# `resolvectl` in that machine show what Quillon made of it: start a shell as the before script.
#
# Without arguments the main window opens. Without DISPLAY (or WAYLAND_DISPLAY) Quillon runs
# headless and prints its result lines. The sample profiles: 0 "Office" (static, adapter 0),
# 1 "Home" (DHCP, adapter 1), 2 "Lab" (PC name, workgroup, DNS domain).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLON_BUILD_DIR:-$top/build}
quillon=$build/src/app/quillon
# shellcheck source=private-machine.sh
source "$top/scripts/private-machine.sh"
# shellcheck source=nm-bed.sh
source "$top/scripts/nm-bed.sh"

readonly ADAPTER0=quillon0 PEER0=qpeer0 PEER1=qpeer1
ADAPTER1=quillon1 HOME_DEVICE=1
if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
  ADAPTER1=$NM_UNMANAGED HOME_DEVICE=0
fi

write_settings() {
  cat >"$1" <<EOF
[Settings]
Language=en
Devices=2
[Device0]
Caption=[00000000] $ADAPTER0
SettingID={$ADAPTER0}
[Device1]
Caption=[00000001] $ADAPTER1
SettingID={$ADAPTER1}
[0]
name=Office
ShowInTray=1
DeviceID=0
$(static_profile_keys 255.255.255.0)
[1]
name=Home
ShowInTray=1
DeviceID=$HOME_DEVICE
chkIP=1
IPradio=0
chkDNS=1
DNSradio=0
[2]
name=Lab
ShowInTray=1
DeviceID=0
chkIP=0
chkDNS=0
chkComputername=1
ComputerName=lab-pc
chkWorkgroup=1
Workgroup=LABGROUP
chkDNSDomain=1
DNSDomain=lab.example
EOF
}

ensure_built() {
  local tool missing=0
  for tool in cmake ninja unshare nsenter ip dnsmasq; do
    command -v "$tool" >/dev/null 2>&1 || missing=1
  done
  command -v dhclient >/dev/null 2>&1 || command -v udhcpc >/dev/null 2>&1 || missing=1
  if [ "$missing" -eq 1 ]; then
    bash "$top/scripts/install-deps.sh"
  fi
  if [ ! -x "$quillon" ]; then
    bash "$top/scripts/build.sh"
  fi
}

# The window system's sockets and cookie may sit below /run/user; keep them reachable.
keep_desktop_sockets() {
  local work=$1
  local host_runtime=${XDG_RUNTIME_DIR:-}
  [ -n "$host_runtime" ] && [ -d "$host_runtime" ] || return 0
  mkdir -p "$work/host-runtime"
  mount --bind "$host_runtime" "$work/host-runtime"
  if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ]; then
    export WAYLAND_DISPLAY=$work/host-runtime/$WAYLAND_DISPLAY
  fi
  if [ -n "${XAUTHORITY:-}" ] && [ "${XAUTHORITY#"$host_runtime"}" != "$XAUTHORITY" ]; then
    export XAUTHORITY=$work/host-runtime${XAUTHORITY#"$host_runtime"}
  fi
}

# HOME and the XDG folders point into the sandbox, so that nothing Quillon writes for the user
# (the autostart entry above all, which would start it against the real network at the next
# login) lands in the real home folder.
private_home() {
  local work=$1 home=$1/home
  # The X server's cookie is still read from the real home.
  if [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-}/.Xauthority" ]; then
    export XAUTHORITY=$HOME/.Xauthority
  fi
  mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache
}

inside() {
  local work=$1
  shift
  if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
    keep_desktop_sockets "$work"
    private_home "$work"
    nm_bed_up "$work"
    echo "sandbox: $ADAPTER0 managed by NetworkManager (DHCP from 10.77.0.254)," \
         "$ADAPTER1 unmanaged" >&2
  else
    private_etc "$work"
    keep_desktop_sockets "$work"
    private_home "$work"
    hide_host_services "$work"
    start_peer_namespace
    add_veth "$ADAPTER0" "$PEER0" 10.77.0.1/24
    add_veth "$ADAPTER1" "$PEER1" 192.168.77.1/24
    start_dhcp_server "$work" "$PEER1" 192.168.77.1 192.168.77.50 192.168.77.150
    echo "sandbox: adapters $ADAPTER0 (static) and $ADAPTER1 (DHCP from 192.168.77.1)" >&2
  fi
  export QUILLON_SETTINGS=$work/settings.ini
  echo "sandbox: settings in $QUILLON_SETTINGS" >&2
  local status=0
  "$quillon" "$@" || status=$?
  echo "sandbox: Quillon ended with status $status; what it changed is gone" >&2
  return "$status"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  status=0
  inside "$@" || status=$?
  # This shell is the PID namespace's first process: when it ends, the kernel ends the DHCP
  # server, the DHCP clients and everything else that runs in the sandbox.
  exit "$status"
fi

ensure_built
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-sandbox.XXXXXX")
# The overlay leaves its work folder without any permission (the kernel makes it so); it is
# ours, so the permission comes back before the removal.
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
write_settings "$work/settings.ini"
# The PID namespace ends the DHCP clients Quillon started together with the sandbox.
if [ -n "${QUILLON_SANDBOX_NM:-}" ]; then
  nm_bed_rerun "$0" "$work" "$@"
else
  rerun_in_private_machine "$work" "$@"
fi
