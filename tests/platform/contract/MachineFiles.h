#pragma once

#include "BackendFixture.h"

#include "PrivateCupsd.h"

#include <memory>

namespace quillon::contract {

// What the Linux-based fixtures keep alike: the kernel's view of the link, smb.conf, the host
// name and the printers of a private cupsd, written and read without the backend.
// "10.1.0.5/24", as `ip` and nmcli take an address.
QString PrefixForm(const IpAddress& address);

// The values of lines "<key> <value>" (resolv.conf) or "<key> = <value>" (smb.conf).
QStringList ValuesOf(const QString& text, const QString& pattern);

// smb.conf (workgroup, WINS servers) and the host name of the starting state.
void WriteMachineFiles(const BackendState& s);
// The link's addresses and default routes from the kernel (nothing when the link is gone), the
// WINS servers, workgroup, host name and printers; DNS and DHCP are each fixture's own.
void ReadMachineState(const QString& link, BackendState& s);

// Starts a private cupsd with the starting state's printers into `cups` (none when the state
// has no printers); skips the test when not run as root, as cupsd runs jobs as lp.
void StartPrinters(const BackendState& s, std::unique_ptr<test::PrivateCupsd>& cups);

} // namespace quillon::contract
