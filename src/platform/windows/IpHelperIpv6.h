#pragma once

#include "platform/AdapterState.h"
#include "platform/ResultCodes.h"
#include "platform/windows/Ipv6Calls.h"

#include <optional>

namespace quillon {

// One adapter's IPv6 through the IP helper: its global addresses, its default routes, router
// discovery, and its IPv6 DNS servers.
class IpHelperIpv6 {
public:
    IpHelperIpv6(Ipv6Calls& calls, QString settingId);

    // nullopt when the IP helper does not know the adapter or cannot be read. Off when IPv6
    // is not bound to the adapter; Manual when router discovery is off.
    std::optional<Ipv6State> Read() const;

    // Automatic: router discovery on, the addresses and routes put by hand removed, the DNS
    // servers the network's. Manual: router discovery and DHCPv6 off, exactly the addresses and
    // default routes given (those the system made by hand and not wanted removed), the DNS
    // servers given. Off: IPv6 unbound from the adapter, which Automatic and Manual bind again.
    // A restart that completes a binding answers rc::DoneRestartNeeded. A refused value
    // answers 70 (address), 66 (prefix), 71 (gateway) or 91 (access denied); any other failure
    // throws PlatformError with the system's words.
    ResultCode Put(const Ipv6State& wanted);

private:
    std::optional<NET_LUID> Luid() const;
    // GetIpInterfaceEntry's answer for the adapter's IPv6 interface; `row` holds it when done.
    DWORD InterfaceEntry(const NET_LUID& luid, MIB_IPINTERFACE_ROW& row) const;
    ResultCode PutBinding(bool bound);
    // After IPv6 is bound again, its interface once the system has made it: rc::Done, or the
    // code why there is none.
    ResultCode BoundInterface(const NET_LUID& luid, MIB_IPINTERFACE_ROW& row,
                              ResultCode binding) const;
    ResultCode PutRouterDiscovery(MIB_IPINTERFACE_ROW& row, Ipv6Mode mode);
    ResultCode PutAddresses(const NET_LUID& luid, const Ipv6State& wanted);
    ResultCode PutGateways(const NET_LUID& luid, const Ipv6State& wanted);
    ResultCode PutDnsServers(const Ipv6State& wanted);

    Ipv6Calls& calls_;
    QString settingId_;
};

} // namespace quillon
