#!/usr/bin/env bash
# quillon-apply-service under wine's service manager, in a wine prefix of its own: registered as
# the installer does (LocalSystem, started at boot, the admitted group kept), started, a request
# of the program's client answered over the pipe (the client first makes sure the registered
# service's process serves it), a caller outside the admitted group refused, then stopped and
# removed without a trace.
#   apply-service-test.sh <quillon-apply-service.exe> <apply-pipe-client.exe>
# Wine's WMI has no adapter methods and its netapi32 lacks NetJoinDomain and
# NetRenameMachineInDomain, so here the service answers from its checks and its adapter lookup;
# a request applied in full runs in test_windows_apply_service against the simulated machine.
set -euo pipefail
service=$1
client=$2
fail() { echo "apply-service-test: $*" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot --init >/dev/null 2>&1
wineserver -w

service_key='[System\\CurrentControlSet\\Services\\QuillonApply]'
parameters_key='[System\\CurrentControlSet\\Services\\QuillonApply\\Parameters]'
adapter=4D36E972-E325-11CE-BFC1-08002BE10318

registry() { wineserver -w; cat "$WINEPREFIX/system.reg"; }
key_value() { registry | grep -A12 -F "$1" | grep -F "$2" || true; }
ask() { timeout 60 wine "$client" "$@" 2>&1 | tr -d '\r'; }

# It starts the service as well.
wine "$service" --install >/dev/null 2>&1 || fail "--install ended with $?"
[ -n "$(key_value "$service_key" '"ObjectName"="LocalSystem"')" ] || fail "not registered as LocalSystem"
[ -n "$(key_value "$service_key" '"Start"=dword:00000002')" ] || fail "not started at boot"
[ -n "$(key_value "$parameters_key" '"AdmittedGroup"="S-1-5-4"')" ] \
  || fail "the interactive users are not the admitted group"

# A value the system would refuse: the service's own check answers, before any change.
answer=$(ask "$adapter" gateways 10.9.0.1 0)
[ "$answer" = 68 ] || fail "a metric of 0 answered \"$answer\", not 68"
# An adapter the machine does not have: looked up through the service's WMI, refused.
answer=$(ask "$adapter" dns-domain corp.example)
[ "$answer" = 94 ] || fail "an unknown adapter answered \"$answer\", not 94"
wine net stop QuillonApply >/dev/null 2>&1 || fail "the service does not stop"

# A group the caller is not in, kept by a second install, which starts the service again: the
# service refuses the caller.
wine "$service" --install S-1-5-21-1-2-3-1234 >/dev/null 2>&1 || fail "--install GROUP ended with $?"
[ -n "$(key_value "$parameters_key" '"AdmittedGroup"="S-1-5-21-1-2-3-1234"')" ] \
  || fail "the chosen group is not kept"
answer=$(ask "$adapter" gateways 10.9.0.1 1 || true)
case $answer in
  *"not a member of the group the service admits"*) ;;
  *) fail "a caller outside the group got \"$answer\"" ;;
esac
# A group by its name, as an administrator types it into the installer.
wine "$service" --install Users >/dev/null 2>&1 || fail "--install Users ended with $?"
[ -n "$(key_value "$parameters_key" '"AdmittedGroup"="S-1-5-32-545"')" ] \
  || fail "the group Users is not kept by its SID"
! wine "$service" --install "No Such Group" >/dev/null 2>&1 || fail "an unknown group was taken"

wine "$service" --remove >/dev/null 2>&1 || fail "--remove ended with $?"
! registry | grep -qF "$service_key" || fail "the service is still registered"
! registry | grep -qF "$parameters_key" || fail "the service's parameters are still there"
# Without the service, the program finds no pipe (and takes the UAC way).
answer=$(ask "$adapter" dhcp || true)
case $answer in
  *"its pipe cannot be opened"*) ;;
  *) fail "with the service removed the client got \"$answer\"" ;;
esac
echo "apply-service-test: registered, started, answered, refused a stranger, removed"
