#pragma once

#include "platform/AdapterConfig.h"
#include "platform/linux/netlink/NetlinkState.h"
#include "platform/networkmanager/NmCurrentValues.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillon {

// What the groups of one commit ask of an adapter, and whether the values the adapter shows
// afterwards are that: a group's result says what the adapter has, not only that a request
// was taken. The adapter is seen in more than one view (NetworkManager's, the kernel's): a
// group is shown when one of them shows it.
class GatheredChanges {
public:
    void staticAddresses(const std::vector<AddressRecord>& addresses);
    void automaticAddresses();
    void gateways(const std::vector<RouteRecord>& gateways);
    void dnsServers(const std::optional<QStringList>& servers);
    void dnsDomain(const QString& domain);
    void ipv6(const Ipv6State& wanted);

    bool empty() const { return groups_.empty(); }
    // Whether every gathered group reads back as asked.
    bool shownBy(const std::vector<NmCurrentValues>& views) const;
    // Each gathered group in the order addresses, gateways, IPv6, DNS servers, DNS domain: done
    // when a view shows it, else 65; `failure` instead for all of them when the commit failed.
    std::vector<GroupResult> results(const std::vector<NmCurrentValues>& views,
                                     ResultCode failure = rc::Done) const;
    // What `now` shows of the group, for a message.
    static QString shownText(AdapterGroup group, const NmCurrentValues& now);

private:
    void add(AdapterGroup group);
    bool shows(AdapterGroup group, const NmCurrentValues& now) const;
    bool shownIn(AdapterGroup group, const std::vector<NmCurrentValues>& views) const;

    std::vector<AdapterGroup> groups_;
    bool dhcp_ = false;
    QStringList addresses_;
    QStringList gateways_;
    QStringList metrics_;
    std::optional<QStringList> dnsServers_;
    QString dnsDomain_;
    Ipv6State ipv6_;
};

} // namespace quillon
