#!/usr/bin/env bash
# A private machine with the real NetworkManager, systemd-resolved and systemd-hostnamed on a
# private system bus: one process holds new mount, network, UTS and PID namespaces (its end ends
# every daemon and DHCP client of the bed), with a fresh read-only sysfs (so NetworkManager sees
# only the bed's links and runs without udev), a private /run, an overlay over /etc and
# NetworkManager's state in the bed's folder. The host's network, bus and files are never touched.
# Needs root.
#
#   nm-bed.sh prepare              unpack systemd-resolved into the cache (install-deps runs it)
#   nm-bed.sh shell [COMMAND...]   a bed with one managed adapter; runs COMMAND (or a shell) in it
#   nm-bed.sh daemons COMMAND...   a bed with the daemons only (COMMAND makes its own links)
#
# Sourced (after private-machine.sh), it gives the system tests, the benchmark and the sandbox:
#   nm_bed_rerun SCRIPT ARGS...    runs SCRIPT --inside ARGS... as the bed's holder
#   nm_bed_run_test SCRIPT WORK ARGS...   the same for a system test with its folder WORK:
#                                  shows the logs when it fails, then removes WORK
#   nm_bed_up WORK                 inside: bus, resolved, hostnamed, NetworkManager, adapters
#   nm_bed_stop_nm / nm_bed_start_nm WORK [on-bus]   end and start NetworkManager again (on-bus:
#                                  once it is on the bus, not waiting for its start-up to end)
#   nm_wait_state ADAPTER STATE SECONDS     waits for a device state (nmcli's words)

# Installing systemd-resolved would rewrite the machine's resolv.conf; its files are unpacked
# here instead, in the version of the installed systemd (they share its private library).
NM_BED_RESOLVED_ROOT=${QUILLON_RESOLVED_ROOT:-/var/cache/quillon/systemd-resolved}
# Managed: a DHCP server behind it. Unmanaged: NetworkManager is told to leave it alone.
readonly NM_ADAPTER=quillon0 NM_PEER=qpeer0 NM_UNMANAGED=quillonu0 NM_UNMANAGED_PEER=qpeeru0

nm_bed_prepare() {
  local version folder
  version=$(dpkg-query -W -f='${Version}' systemd)
  if [ "$(cat "$NM_BED_RESOLVED_ROOT/version" 2>/dev/null)" = "$version" ]; then
    return 0
  fi
  folder=$(mktemp -d)
  chmod 755 "$folder"
  # apt fetches as its own account where it may write; without one it fetches as root.
  chown _apt "$folder" 2>/dev/null || true
  # A machine whose package lists were never fetched knows no package to download yet.
  if ! (cd "$folder" && apt-get download -qq "systemd-resolved=$version" 2>/dev/null); then
    apt-get -o DPkg::Lock::Timeout=900 -o Acquire::Retries=3 update -qq
    (cd "$folder" && apt-get download -qq "systemd-resolved=$version")
  fi
  rm -rf "$NM_BED_RESOLVED_ROOT"
  mkdir -p "$NM_BED_RESOLVED_ROOT"
  dpkg-deb -x "$folder"/systemd-resolved_*.deb "$NM_BED_RESOLVED_ROOT"
  echo "$version" >"$NM_BED_RESOLVED_ROOT/version"
  rm -rf "$folder"
}

nm_bed_rerun() {
  local script=$1
  shift
  setsid unshare --mount --net --uts --pid --fork --mount-proc --propagation private \
    bash "$script" --inside "$@"
}

nm_bed_run_test() {
  local script=$1 work=$2 status=0
  shift 2
  nm_bed_rerun "$script" "$work" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    for log in "$work"/quillon.err "$work"/probe.out "$work"/probe.err; do
      [ -f "$log" ] && { echo "--- $(basename "$log"):"; cat "$log"; }
    done
    echo "--- NetworkManager's log (last lines):"; tail -n 60 "$work/nm.log" 2>/dev/null
  fi
  [ -n "${QUILLON_KEEP_BED:-}" ] || rm -rf "$work"
  return "$status"
}

# The mounts that make this namespace a machine of its own.
nm_bed_mounts() {
  local work=$1
  mount -t sysfs -o ro sysfs /sys
  mkdir -p "$work/run" "$work/var-lib-nm"
  mount --bind "$work/run" /run
  mount --bind "$work/var-lib-nm" /var/lib/NetworkManager
  private_etc "$work"
  unset DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS CUPS_SERVER
  local folder
  for folder in /var/lib/dhcp /var/lib/dhcpcd /var/lib/udhcpc; do
    if [ -d "$folder" ]; then mount -t tmpfs tmpfs "$folder"; fi
  done
  mkdir -m 0700 -p "$work/xdg-runtime"
  export XDG_RUNTIME_DIR=$work/xdg-runtime
  # resolved drops to its own account, which only its package would have created.
  grep -q '^systemd-resolve:' /etc/passwd \
    || echo 'systemd-resolve:x:991:991:systemd Resolver:/:/usr/sbin/nologin' >>/etc/passwd
  grep -q '^systemd-resolve:' /etc/group || echo 'systemd-resolve:x:991:' >>/etc/group
  ip link set lo up
  export PATH=$NM_BED_RESOLVED_ROOT/usr/bin:$PATH
}

nm_bed_start_bus() {
  local work=$1
  mkdir -p /run/dbus
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/dbus.log" 2>&1 &
  nm_wait_for "the private bus" 10 test -S /run/dbus/system_bus_socket
}

nm_bed_start_resolved() {
  local work=$1
  mkdir -p /run/systemd/resolve
  chown systemd-resolve:systemd-resolve /run/systemd/resolve
  "$NM_BED_RESOLVED_ROOT/lib/systemd/systemd-resolved" >"$work/resolved.log" 2>&1 &
  nm_wait_for "systemd-resolved" 20 nm_bus_has org.freedesktop.resolve1
}

nm_bed_start_hostnamed() {
  local work=$1
  # It ends by itself after 30 s without requests, as it would under systemd.
  /lib/systemd/systemd-hostnamed >"$work/hostnamed.log" 2>&1 &
  hostnamed_pid=$!
  nm_wait_for "systemd-hostnamed" 20 nm_bus_has org.freedesktop.hostname1
}

nm_bed_write_nm_config() {
  local work=$1
  mkdir -p "$work/nm/conf.d" "$work/nm/system-conf.d" "$work/nm/connections"
  chmod 0700 "$work/nm/connections"
  cat >"$work/nm/NetworkManager.conf" <<CONF
[main]
plugins=keyfile
no-auto-default=*
auth-polkit=${NM_BED_AUTH_POLKIT:-false}
hostname-mode=none
dhcp=internal
dns=systemd-resolved
rc-manager=unmanaged

[keyfile]
path=$work/nm/connections
unmanaged-devices=interface-name:$NM_UNMANAGED

[connectivity]
enabled=false

[logging]
level=INFO
CONF
}

nm_bed_start_nm() {
  local work=$1 until=${2:-started}
  NetworkManager --debug --config="$work/nm/NetworkManager.conf" \
    --config-dir="$work/nm/conf.d" --system-config-dir="$work/nm/system-conf.d" \
    --intern-config="$work/nm/intern.conf" --state-file="$work/nm/NetworkManager.state" \
    --pid-file="$work/nm/daemon.pid" >>"$work/nm.log" 2>&1 &
  nm_pid=$!
  echo "$nm_pid" >"$work/nm/nm.pid"
  nm_wait_for "NetworkManager" 30 nm_bus_has org.freedesktop.NetworkManager
  # Its start-up ends once every device has settled, which a failing activation delays.
  [ "$until" = on-bus ] || nm_wait_for "NetworkManager's start-up" 30 nm_started
}

nm_bed_stop_nm() {
  kill "$nm_pid" 2>/dev/null || true
  wait "$nm_pid" 2>/dev/null || true
}

nm_bed_daemons_up() {
  local work=$1
  nm_bed_mounts "$work"
  nm_bed_start_bus "$work"
  nm_bed_start_resolved "$work"
  nm_bed_start_hostnamed "$work"
  nm_bed_write_nm_config "$work"
  nm_bed_start_nm "$work"
}

nm_bed_up() {
  local work=$1
  nm_bed_mounts "$work"
  nm_bed_start_bus "$work"
  nm_bed_start_resolved "$work"
  nm_bed_start_hostnamed "$work"
  start_peer_namespace
  add_veth "$NM_ADAPTER" "$NM_PEER" 10.77.0.254/24
  add_veth "$NM_UNMANAGED" "$NM_UNMANAGED_PEER" 10.78.0.254/24
  start_dhcp_server "$work" "$NM_PEER" 10.77.0.254 10.77.0.100 10.77.0.150
  nm_bed_write_nm_config "$work"
  nm_bed_start_nm "$work"
  nm_wait_state "$NM_ADAPTER" disconnected 30
}

nm_bus_has() {
  busctl call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus NameHasOwner s "$1" \
    2>/dev/null | grep -q true
}

nm_started() {
  [ "$(nmcli -t -f RUNNING general 2>/dev/null)" = running ] \
    && nmcli -t -f STARTUP general 2>/dev/null | grep -q started
}

nm_device_state() {
  nmcli -g GENERAL.STATE device show "$1" 2>/dev/null | sed -E 's/^[0-9]+ \((.*)\)$/\1/'
}

nm_wait_state() {
  local adapter=$1 state=$2 seconds=$3
  nm_wait_for "$adapter $state" "$seconds" nm_state_is "$adapter" "$state"
}

nm_state_is() {
  [ "$(nm_device_state "$1")" = "$2" ]
}

# Runs COMMAND every 50 ms until it succeeds; after SECONDS says what did not come and fails.
nm_wait_for() {
  local what=$1 seconds=$2 tries=0
  shift 2
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -gt $((seconds * 20)) ]; then
      echo "nm-bed: $what did not come within $seconds s" >&2
      return 1
    fi
    sleep 0.05
  done
}

nm_bed_main() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  # shellcheck source=private-machine.sh
  source "$here/private-machine.sh"
  case "${1:-}" in
  prepare)
    nm_bed_prepare
    ;;
  shell | daemons)
    local verb=$1 work status=0
    shift
    work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-nm-bed.XXXXXX")
    nm_bed_rerun "${BASH_SOURCE[0]}" "$work" "$verb" "$@" || status=$?
    [ -n "${QUILLON_KEEP_BED:-}" ] || rm -rf "$work"
    return "$status"
    ;;
  --inside)
    local work=$2 verb=$3
    shift 3
    if [ "$verb" = daemons ]; then nm_bed_daemons_up "$work"; else nm_bed_up "$work"; fi
    if [ $# -gt 0 ]; then "$@"; else bash -i; fi
    ;;
  *)
    echo "usage: nm-bed.sh prepare | shell [COMMAND...] | daemons COMMAND..." >&2
    return 2
    ;;
  esac
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/failure-report.sh"
  nm_bed_main "$@"
fi
