# Routers for the recognition tests and the sandbox: each a network namespace of its own, held
# by a sleeping process, and all at 192.168.1.1 with a MAC address and DHCP domain of their own.
# The adapter reaches one of them at a time: the far end of its veth pair moves between them.
# Source it after scripts/private-machine.sh.

declare -A router_pid router_mac router_domain
router_here=""

# start_router NAME MAC DOMAIN
start_router() {
  local name=$1
  unshare -n sleep infinity &
  router_pid[$name]=$!
  router_mac[$name]=$2
  router_domain[$name]=$3
  while [ "$(readlink "/proc/${router_pid[$name]}/ns/net")" = "$(readlink /proc/self/ns/net)" ]; do
    sleep 0.01
  done
  nsenter -t "${router_pid[$name]}" -n ip link set lo up
}

in_router() {
  local name=$1
  shift
  nsenter -t "${router_pid[$name]}" -n "$@"
}

# Makes ADAPTER (here) and PEER (the router's end); the adapter reaches no router yet.
add_routed_adapter() {
  ip link add "$ADAPTER" type veth peer name "$PEER"
  ip link set "$ADAPTER" up
}

# move_adapter_to WORK NAME: the veth's far end goes to router NAME, which answers on it with its
# MAC address, 192.168.1.1, DHCP (its own domain) and IPv6 router advertisements.
move_adapter_to() {
  local work=$1 name=$2
  if [ -n "$router_here" ]; then
    [ ! -f "$work/dnsmasq.pid" ] || kill "$(cat "$work/dnsmasq.pid")" 2>/dev/null || true
    rm -f "$work/dnsmasq.pid"
    in_router "$router_here" ip link set "$PEER" netns "${router_pid[$name]}"
  else
    ip link set "$PEER" netns "${router_pid[$name]}"
  fi
  router_here=$name
  in_router "$name" ip link set "$PEER" address "${router_mac[$name]}"
  in_router "$name" ip addr add 192.168.1.1/24 dev "$PEER"
  in_router "$name" ip link set "$PEER" up
  in_router "$name" dnsmasq --no-daemon --conf-file=/dev/null --user=root --group=root \
    --interface="$PEER" --bind-interfaces --port=0 \
    --dhcp-range=192.168.1.100,192.168.1.150,255.255.255.0,1h \
    --dhcp-option=option:router,192.168.1.1 --dhcp-option=option:domain-name,"${router_domain[$name]}" \
    --enable-ra --dhcp-range=fd00:1::,ra-only \
    --dhcp-leasefile="$work/dnsmasq-$name.leases" --pid-file="$work/dnsmasq.pid" \
    >>"$work/dnsmasq.log" 2>&1 &
  # dnsmasq writes its pid file once it listens.
  for _ in $(seq 100); do [ -s "$work/dnsmasq.pid" ] && break; sleep 0.05; done
  # The cable plugged in once the router is ready: the adapter asks for a router now.
  # A down link loses its IPv6 addresses: the prefix to advertise comes after.
  in_router "$name" ip link set "$PEER" down
  in_router "$name" ip link set "$PEER" up
  in_router "$name" ip addr add fd00:1::1/64 dev "$PEER"
}
