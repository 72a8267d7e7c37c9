# Pieces of a private machine for the sandbox, the benchmarks and the system tests; source it,
# then call the functions from inside rerun_in_private_machine (they change that machine only).

readonly ADAPTER=quillon0 PEER=qpeer0

# Runs this script again with --inside and the arguments, in fresh user, mount, network, UTS and
# PID namespaces: as the PID namespace's first process, its end ends every process started there.
rerun_in_private_machine() {
  unshare -rmnup --fork --mount-proc bash "$0" --inside "$@"
}

# /etc becomes an overlay whose changes land in WORK, so that resolv.conf, hostname and smb.conf
# can be replaced atomically (a rename onto a bind-mounted file would fail with EBUSY).
private_etc() {
  local work=$1 resolv
  resolv=$(cat /etc/resolv.conf 2>/dev/null || true)
  mkdir -p "$work/etc-upper" "$work/etc-work"
  mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc-upper,workdir=$work/etc-work" /etc
  # A symbolic link into /run (systemd-resolved's stub) would point into nothing below.
  rm -f /etc/resolv.conf
  printf '%s\n' "${resolv:-nameserver 127.0.0.1}" >/etc/resolv.conf
  mkdir -p /etc/samba
  [ -f /etc/samba/smb.conf ] || printf '[global]\n   workgroup = WORKGROUP\n' >/etc/samba/smb.conf
  echo quillon-sandbox >/etc/hostname
  hostname quillon-sandbox
}

# A tmpfs over /run and the DHCP clients' state folders. It also takes the host's system bus out
# of reach, and with it the host's resolver, host name and network services.
hide_host_services() {
  local work=$1 folder
  unset DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS CUPS_SERVER
  mount -t tmpfs tmpfs /run
  for folder in /var/lib/dhcp /var/lib/dhcpcd /var/lib/udhcpc; do
    if [ -d "$folder" ]; then mount -t tmpfs tmpfs "$folder"; fi
  done
  mkdir -m 0700 -p "$work/xdg-runtime"
  export XDG_RUNTIME_DIR=$work/xdg-runtime
}

# The peer ends of the adapters live in a network namespace of their own, held open by a
# sleeping process whose id is left in peer_pid.
start_peer_namespace() {
  unshare -n sleep infinity &
  peer_pid=$!
  # The namespace exists once the sleeping process has entered it.
  while [ "$(readlink "/proc/$peer_pid/ns/net")" = "$(readlink /proc/self/ns/net)" ]; do
    sleep 0.01
  done
  ip link set lo up
  in_peer ip link set lo up
}

in_peer() {
  nsenter -t "$peer_pid" -n "$@"
}

# A veth pair: ADAPTER here, up; PEER in the peer namespace, up, with PEER_ADDRESS (prefix form).
add_veth() {
  local adapter=$1 peer=$2 peer_address=$3
  ip link add "$adapter" type veth peer name "$peer"
  ip link set "$peer" netns "$peer_pid"
  ip link set "$adapter" up
  in_peer ip addr add "$peer_address" dev "$peer"
  in_peer ip link set "$peer" up
}

# The one adapter of the benchmarks and system tests, ADAPTER, with PEER at 10.77.0.254.
add_adapter() {
  start_peer_namespace
  add_veth "$ADAPTER" "$PEER" 10.77.0.254/24
}

# Copies the program QUILLON with its companions, the libraries it loads on demand and the help
# pages beside it into FOLDER, where every account may run them: a build tree may lie where
# other accounts cannot go (a checkout under /root).
programs_for_every_account() {
  local quillon=$1 folder=$2 built
  built=$(dirname "$quillon")
  install -d -m 755 "$folder"
  install -m 755 "$quillon" "$built/quillon-apply-helper" "$built/quillon-restore-watcher" \
    "$built"/libquillon-*.so "$folder/"
  [ ! -d "$built/QLN-Help" ] || { cp -r "$built/QLN-Help" "$folder/" && chmod -R a+rX "$folder/QLN-Help"; }
}

# settings.ini keys of a static profile: 10.77.0.10/24 and 10.77.0.11 with SECOND_MASK,
# gateways 10.77.0.1 to .3 and name servers 10.77.0.53 to .55.
static_profile_keys() {
  local second_mask=$1
  cat <<INI
chkIP=1
IPradio=1
IPList=10.77.0.10:255.255.255.0|10.77.0.11:$second_mask|
GatewayList=10.77.0.1|10.77.0.2|10.77.0.3|
chkDNS=1
DNSradio=1
DNSList=10.77.0.53|10.77.0.54|10.77.0.55|
INI
}

# A DHCP server on PEER handing out FIRST..LAST of a /24, itself as router and name server.
# With an IPv6 PREFIX (a /64 such as fd79::) it is also an IPv6 router: PREFIX::1 on PEER,
# router advertisements of PREFIX for addresses by SLAAC, and PREFIX::53 as name server in them.
start_dhcp_server() {
  local work=$1 peer=$2 server=$3 first=$4 last=$5 prefix=${6:-} ipv6=()
  if [ -n "$prefix" ]; then
    in_peer ip -6 addr add "${prefix}1/64" dev "$peer" nodad
    ipv6=(--enable-ra --dhcp-range="$prefix,ra-only,64" --ra-param="$peer,10"
          --dhcp-option="option6:dns-server,[${prefix}53]")
  fi
  in_peer dnsmasq --no-daemon --conf-file=/dev/null --user=root --group=root \
    --interface="$peer" --bind-interfaces --port=0 \
    --dhcp-range="$first,$last,255.255.255.0,1h" \
    --dhcp-option="option:router,$server" --dhcp-option="option:dns-server,$server" \
    "${ipv6[@]}" --dhcp-leasefile="$work/dnsmasq.leases" --pid-file="$work/dnsmasq.pid" \
    >"$work/dnsmasq.log" 2>&1 &
}
