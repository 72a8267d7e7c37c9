#!/usr/bin/env bash
# quillon -as N with the real Linux backend inside fresh user, network, mount, UTS and PID
# namespaces (an overlay over /etc, tmpfs over /run, a veth adapter, a private cupsd), then the
# machine's state is read back from the kernel and the files. Usage: activation-test.sh QUILLON
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../scripts/private-machine.sh
source "$here/../../../scripts/private-machine.sh"
# shellcheck source=checks.sh
source "$here/checks.sh"

write_settings() {
  cat >"$1/settings.ini" <<INI
[Settings]
Language=en
Devices=1
[Device0]
SettingID={$ADAPTER}
[1]
name=Everything
DeviceID=0
$(static_profile_keys 255.255.0.0)
chkWINS=1
WINSList=10.77.0.61|10.77.0.62|
chkWorkgroup=1
Workgroup=QUILLONWG
chkComputername=1
ComputerName=quillon-test
chkDNSDomain=1
DNSDomain=corp.example
chkPrinter=1
PrinterName=Office_Laser
chkScript=1
ScriptPath=$1/before.sh
ScriptDelayBefore=0
[2]
name=Broken address
DeviceID=0
chkIP=1
IPradio=1
IPList=10.77.0.300:255.255.255.0|
GatewayList=10.77.0.1|
chkDNS=1
DNSradio=1
DNSList=10.77.0.99|
chkWorkgroup=1
Workgroup=LATERGROUP
INI
  printf '#!/bin/sh\necho ran >"%s/marker"\n' "$1" >"$1/before.sh"
  chmod +x "$1/before.sh"
}


test_everything_is_applied() {
  local work=$1 out status=0
  out=$(run_quillon "$work" -as 1) || status=$?
  expect_equal "exit status of -as 1" 0 "$status"
  expect_equal "addresses" $'10.77.0.10/24\n10.77.0.11/16' "$(addresses)"
  expect_equal "default routes" $'10.77.0.1 1\n10.77.0.2 2\n10.77.0.3 3' "$(gateways)"
  expect_equal "name servers" $'nameserver 10.77.0.53\nnameserver 10.77.0.54\nnameserver 10.77.0.55' \
    "$(grep '^nameserver' /etc/resolv.conf)"
  expect_equal "search domain" "search corp.example" "$(grep '^search' /etc/resolv.conf)"
  expect_equal "host name" quillon-test "$(hostname)"
  expect_equal "/etc/hostname" quillon-test "$(cat /etc/hostname)"
  expect_match "smb.conf workgroup" '^\s*workgroup\s*=\s*QUILLONWG\s*$' /etc/samba/smb.conf
  expect_match "smb.conf wins server" '^\s*wins server\s*=\s*10\.77\.0\.61[ ,]+10\.77\.0\.62\s*$' \
    /etc/samba/smb.conf
  expect_match "smb.conf keeps other lines" '^\s*server string\s*=\s*kept' /etc/samba/smb.conf
  expect_equal "CUPS default" "system default destination: Office_Laser" "$(lpstat -d)"
  expect_equal "before script" ran "$(cat "$work/marker" 2>/dev/null)"
  expect_match "LastActive" '^LastActive=1$' "$work/settings.ini"
  for line in "IP + Subnet Mask: OK" "Default Gateway: OK" "DNS Server: OK" "PC Name: OK" \
              "Workgroup: OK" "DNS Domain: OK" "WINS: OK" "Printer: OK" "Script: OK"; do
    expect_line "output" "$line" "$out"
  done
  expect_equal "last line" Done "$(tail -n 1 <<<"$out")"
  expect_equal "no step markers" "" "$(grep -F ': ...' <<<"$out" || true)"
}

test_invalid_address_changes_no_address_but_the_rest() {
  local work=$1 out status=0 before
  before=$(addresses)
  out=$(run_quillon "$work" -as 2) || status=$?
  expect_equal "exit status of -as 2" 1 "$status"
  expect_equal "addresses unchanged" "$before" "$(addresses)"
  expect_line "output" "IP + Subnet Mask: Invalid" "$out"
  expect_equal "later group: name servers" "nameserver 10.77.0.99" \
    "$(grep '^nameserver' /etc/resolv.conf)"
  expect_match "later group: workgroup" '^\s*workgroup\s*=\s*LATERGROUP\s*$' /etc/samba/smb.conf
  expect_equal "last line" Done "$(tail -n 1 <<<"$out")"
}

inside() {
  local work=$1
  private_machine "$work"
  add_adapter
  start_cupsd "$work" Office_Laser Lab_Printer
  printf '[global]\n   server string = kept\n   workgroup = BEFORE\n' >/etc/samba/smb.conf
  test_everything_is_applied "$work"
  test_invalid_address_changes_no_address_but_the_rest "$work"
  report
}

run_in_sandbox "$@"
