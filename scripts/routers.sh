# Routers for the recognition tests and the sandbox: each a network namespace of its own, held
# by a sleeping process, and all at 192.168.1.1 with a MAC address and DHCP domain of their own.
# An adapter reaches one of them at a time: the far end of its veth pair moves between them.
# What they are is kept in files under WORK/routers, so that another process (the sandbox's
# move command) can move the adapter too. Source it after scripts/private-machine.sh.

# start_router WORK NAME MAC DOMAIN
start_router() {
  local work=$1 name=$2 pid
  mkdir -p "$work/routers"
  unshare -n sleep infinity &
  pid=$!
  while [ "$(readlink "/proc/$pid/ns/net")" = "$(readlink /proc/self/ns/net)" ]; do
    sleep 0.01
  done
  nsenter -t "$pid" -n ip link set lo up
  printf '%s %s %s\n' "$pid" "$3" "$4" >"$work/routers/$name"
}

# in_router WORK NAME COMMAND...
in_router() {
  local pid
  read -r pid _ <"$1/routers/$2"
  shift 2
  nsenter -t "$pid" -n "$@"
}

# Makes the veth pair ADAPTER (here, up) and PEER, which reaches no router yet.
add_routed_adapter() {
  ip link add "$1" type veth peer name "$2"
  ip link set "$1" up
}

# move_peer_to WORK PEER NAME: the veth's far end PEER goes to router NAME, which answers on it
# with its MAC address, 192.168.1.1, DHCP (its own domain) and IPv6 router advertisements.
move_peer_to() {
  local work=$1 peer=$2 name=$3 pid mac domain here=""
  read -r pid mac domain <"$work/routers/$name"
  [ ! -f "$work/routers/here-$peer" ] || here=$(cat "$work/routers/here-$peer")
  if [ -n "$here" ]; then
    [ ! -f "$work/routers/dnsmasq-$peer.pid" ] \
      || kill "$(cat "$work/routers/dnsmasq-$peer.pid")" 2>/dev/null || true
    rm -f "$work/routers/dnsmasq-$peer.pid"
    in_router "$work" "$here" ip link set "$peer" netns "$pid"
  else
    ip link set "$peer" netns "$pid"
  fi
  echo "$name" >"$work/routers/here-$peer"
  in_router "$work" "$name" ip link set "$peer" address "$mac"
  in_router "$work" "$name" ip addr add 192.168.1.1/24 dev "$peer"
  in_router "$work" "$name" ip link set "$peer" up
  in_router "$work" "$name" dnsmasq --no-daemon --conf-file=/dev/null --user=root --group=root \
    --interface="$peer" --bind-interfaces --port=0 \
    --dhcp-range=192.168.1.100,192.168.1.150,255.255.255.0,1h \
    --dhcp-option=option:router,192.168.1.1 --dhcp-option=option:domain-name,"$domain" \
    --enable-ra --dhcp-range=fd00:1::,ra-only \
    --dhcp-leasefile="$work/routers/dnsmasq-$name.leases" \
    --pid-file="$work/routers/dnsmasq-$peer.pid" >>"$work/routers/dnsmasq.log" 2>&1 &
  # dnsmasq writes its pid file once it listens.
  for _ in $(seq 100); do [ -s "$work/routers/dnsmasq-$peer.pid" ] && break; sleep 0.05; done
  # The cable plugged in once the router is ready: the adapter asks for a router now. A down
  # link loses its IPv6 addresses, so the prefix to advertise comes after.
  in_router "$work" "$name" ip link set "$peer" down
  in_router "$work" "$name" ip link set "$peer" up
  in_router "$work" "$name" ip addr add fd00:1::1/64 dev "$peer"
}
