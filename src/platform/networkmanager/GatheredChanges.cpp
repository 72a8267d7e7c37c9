/*
 * Records what a commit asks of an adapter and compares it with values read back afterwards. Each
 * setter notes its group and keeps the wanted values, the IPv4 ones as text in the form the
 * read-back uses. shows judges one group against one view; shownIn, shownBy and results build on
 * it, so two groups may be confirmed by different views. The setters have to run before the
 * queries, as a group that was not gathered gets no result.
 */
#include "platform/networkmanager/GatheredChanges.h"

#include "validation/Ipv4Text.h"

#include <algorithm>

namespace quillon {

namespace {

// Fixes the order of the results whatever the order of gathering. results walks this list alone,
// so a group missing here would be gathered but never reported.
constexpr AdapterGroup kOrder[] = {AdapterGroup::Addresses, AdapterGroup::Gateways,
                                   AdapterGroup::Ipv6, AdapterGroup::DnsServers,
                                   AdapterGroup::DnsDomain};

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Writes each address as "2001:db8::1/64". The comparison is one of text, so both sides need the
// same spelling of an address.
QStringList AddressTexts(const Ipv6State& ipv6)
{
    QStringList texts;
    for (const IpAddress& address : ipv6.addresses)
        texts << QStringLiteral("%1/%2").arg(address.address).arg(address.prefixLength);
    return texts;
}

// A gateway asked with metric 0 takes the one the system gives it.
bool GatewaysShown(const std::vector<IpGateway>& asked, const std::vector<IpGateway>& shown)
{
    // The sizes are compared because all_of holds for an empty list: asking for no gateway must
    // fail while one is still shown. Order does not count.
    return asked.size() == shown.size()
        && std::all_of(asked.begin(), asked.end(), [&](const IpGateway& gateway) {
               return std::any_of(shown.begin(), shown.end(), [&](const IpGateway& now) {
                   return now.address == gateway.address
                       && (gateway.metric == 0 || now.metric == gateway.metric);
               });
           });
}

// Automatic is shown by the method alone: what the network brings, and when, is its own.
bool Ipv6Shown(const Ipv6State& asked, const Ipv6State& now)
{
    if (now.mode != asked.mode)
        return false;
    switch (asked.mode) {
    case Ipv6Mode::Automatic:
        return true;
    case Ipv6Mode::Off:
        return now.addresses.empty();
    case Ipv6Mode::Manual:
        // Addresses are sorted because their order carries no request; DNS servers are compared in
        // order, since the first is asked first.
        return Sorted(AddressTexts(now)) == Sorted(AddressTexts(asked))
            && GatewaysShown(asked.gateways, now.gateways) && now.dnsServers == asked.dnsServers;
    }
    return false;
}

QString ModeText(Ipv6Mode mode)
{
    switch (mode) {
    case Ipv6Mode::Automatic:
        return QStringLiteral("automatic");
    case Ipv6Mode::Manual:
        return QStringLiteral("manual");
    case Ipv6Mode::Off:
        return QStringLiteral("off");
    }
    return QString();
}

} // namespace

// Keeps each group once. Calling a setter again replaces the values, so the last call counts.
void GatheredChanges::add(AdapterGroup group)
{
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end())
        groups_.push_back(group);
}

void GatheredChanges::staticAddresses(const std::vector<AddressRecord>& addresses)
{
    add(AdapterGroup::Addresses);
    // Static and automatic addresses share one group and this flag tells them apart, so each of
    // the two setters must write it.
    dhcp_ = false;
    addresses_.clear();
    for (const AddressRecord& record : addresses)
        addresses_
            << QStringLiteral("%1/%2").arg(FormatIpv4(record.address)).arg(record.prefixLength);
}

void GatheredChanges::automaticAddresses()
{
    add(AdapterGroup::Addresses);
    dhcp_ = true;
    addresses_.clear();
}

void GatheredChanges::gateways(const std::vector<RouteRecord>& gateways)
{
    add(AdapterGroup::Gateways);
    // The two lists run in parallel, entry i of one belonging to entry i of the other, and are
    // therefore cleared and filled together.
    gateways_.clear();
    metrics_.clear();
    for (const RouteRecord& record : gateways) {
        gateways_ << FormatIpv4(record.gateway);
        metrics_ << QString::number(record.priority);
    }
}

void GatheredChanges::dnsServers(const std::optional<QStringList>& servers)
{
    add(AdapterGroup::DnsServers);
    dnsServers_.reset();
    if (servers) {
        // An engaged but empty list asks for no servers at all, whereas nullopt leaves them to
        // DHCP; shows treats the two differently.
        dnsServers_.emplace();
        for (const QString& server : *servers)
            dnsServers_->append(server.trimmed());
    }
}

void GatheredChanges::dnsDomain(const QString& domain)
{
    add(AdapterGroup::DnsDomain);
    dnsDomain_ = domain;
}

void GatheredChanges::ipv6(const Ipv6State& wanted)
{
    add(AdapterGroup::Ipv6);
    ipv6_ = wanted;
}

bool GatheredChanges::shows(AdapterGroup group, const NmCurrentValues& now) const
{
    switch (group) {
    case AdapterGroup::Addresses: {
        // The lease's addresses cannot be known beforehand, so it is enough that DHCP is on and an
        // address list is present.
        if (dhcp_)
            return now.dhcp && now.addresses.has_value();
        QStringList shown;
        const QStringList addresses = now.addresses.value_or(QStringList());
        const QStringList masks = now.masks.value_or(QStringList());
        for (qsizetype i = 0; i < addresses.size() && i < masks.size(); ++i)
            shown << QStringLiteral("%1/%2")
                         .arg(addresses[i])
                         .arg(MaskToPrefix(masks[i]).value_or(-1));
        return !now.dhcp && Sorted(shown) == Sorted(addresses_);
    }
    case AdapterGroup::Gateways:
        // A lease brings gateways of its own; what was asked is only that ours are gone.
        if (now.dhcp)
            return true;
        // A missing list counts as empty, so asking for no gateways is met by a view that has
        // none. Order counts here, unlike for IPv6.
        return now.gateways.value_or(QStringList()) == gateways_
            && now.gatewayMetrics.value_or(QStringList()) == metrics_;
    case AdapterGroup::Ipv6:
        return Ipv6Shown(ipv6_, now.ipv6);
    case AdapterGroup::DnsServers:
        // With nullopt the servers come from the network, so whatever is shown passes.
        return !dnsServers_ || now.dnsServers.value_or(QStringList()) == *dnsServers_;
    case AdapterGroup::DnsDomain:
        // Without a domain of its own the adapter may still have one from the lease.
        return dnsDomain_.isEmpty() || now.dnsDomain == dnsDomain_;
    case AdapterGroup::WinsServers:
    case AdapterGroup::ComputerName:
    case AdapterGroup::Workgroup:
        break; // never gathered here
    }
    return false;
}

QString GatheredChanges::shownText(AdapterGroup group, const NmCurrentValues& now)
{
    const auto joined = [](const std::optional<QStringList>& list) {
        return list ? list->join(QLatin1Char(',')) : QString();
    };
    switch (group) {
    case AdapterGroup::Addresses:
        return (now.dhcp ? QStringLiteral("DHCP ") : QString()) + joined(now.addresses)
            + QLatin1Char(' ') + joined(now.masks);
    case AdapterGroup::Gateways:
        return joined(now.gateways) + QLatin1Char(' ') + joined(now.gatewayMetrics);
    case AdapterGroup::Ipv6: {
        QStringList gateways;
        for (const IpGateway& gateway : now.ipv6.gateways)
            gateways << QStringLiteral("%1 %2").arg(gateway.address).arg(gateway.metric);
        return QStringList{ModeText(now.ipv6.mode), AddressTexts(now.ipv6).join(QLatin1Char(',')),
                           gateways.join(QLatin1Char(',')),
                           now.ipv6.dnsServers.join(QLatin1Char(','))}
            .join(QLatin1Char(' '));
    }
    case AdapterGroup::DnsServers:
        return joined(now.dnsServers);
    case AdapterGroup::DnsDomain:
        return now.dnsDomain;
    case AdapterGroup::WinsServers:
    case AdapterGroup::ComputerName:
    case AdapterGroup::Workgroup:
        break; // never gathered here
    }
    return QString();
}

// Without views nothing is shown, so results then reports each gathered group as failed.
bool GatheredChanges::shownIn(AdapterGroup group, const std::vector<NmCurrentValues>& views) const
{
    return std::any_of(views.begin(), views.end(),
                       [&](const NmCurrentValues& now) { return shows(group, now); });
}

bool GatheredChanges::shownBy(const std::vector<NmCurrentValues>& views) const
{
    // Holds when no group was gathered, as there is nothing left to confirm.
    return std::all_of(groups_.begin(), groups_.end(),
                       [&](AdapterGroup group) { return shownIn(group, views); });
}

std::vector<GroupResult> GatheredChanges::results(const std::vector<NmCurrentValues>& views,
                                                  ResultCode failure) const
{
    std::vector<GroupResult> results;
    for (const AdapterGroup group : kOrder) {
        if (std::find(groups_.begin(), groups_.end(), group) == groups_.end())
            continue;
        // A failed commit overrides the views: a group that happens to show its values still gets
        // the failure code.
        const ResultCode code = failure != rc::Done ? failure
            : shownIn(group, views)                 ? rc::Done
                                                    : rc::UnknownFailure;
        results.push_back({group, code});
    }
    return results;
}

} // namespace quillon
