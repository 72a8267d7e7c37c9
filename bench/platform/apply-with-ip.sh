#!/bin/sh
# The baseline: the end state the backend reaches, made with ip commands and a resolv.conf write.
# apply-with-ip.sh LINK ADDRESS/PREFIX GATEWAY1 GATEWAY2 DNS1 DNS2
set -e
ip addr flush dev "$1"
ip addr add "$2" dev "$1"
ip route add default via "$3" dev "$1" metric 1
ip route add default via "$4" dev "$1" metric 2
grep -v '^nameserver' /etc/resolv.conf > /etc/resolv.conf.new || true
printf 'nameserver %s\nnameserver %s\n' "$5" "$6" >> /etc/resolv.conf.new
mv /etc/resolv.conf.new /etc/resolv.conf
