#pragma once

#include "platform/linux/dns/DnsConfiguration.h"

#include <QDBusConnection>

namespace quillon {

// DNS per link in systemd-resolved (org.freedesktop.resolve1) over the system bus. SetLinkDNS
// takes one list of both families, so each family's list is set with the other's as it is.
// Automatic DNS is RevertLink, which drops every per-link setting made over the bus (servers and
// domains) so that whoever manages the link (networkd, the DHCP lease) provides them again; the
// IPv6 servers are put back after it.
class ResolvedDns : public DnsConfiguration {
public:
    explicit ResolvedDns(QDBusConnection bus);

    std::optional<QStringList> servers(const LinkName& link) const override;
    QStringList ipv6Servers(const LinkName& link) const override;
    QString domain(const LinkName& link) const override;
    ResultCode setServers(const LinkName& link, const QStringList& servers) override;
    ResultCode setIpv6Servers(const LinkName& link, const QStringList& servers) override;
    ResultCode useAutomaticServers(const LinkName& link) override;
    ResultCode setDomain(const LinkName& link, const QString& domain) override;

private:
    QVariant linkProperty(const LinkName& link, const QString& name) const;
    // The link's servers of one family (AF_INET, AF_INET6) as resolved has them.
    QStringList serversOf(const LinkName& link, int family) const;
    // The link's whole list, both families.
    ResultCode setLinkDns(const LinkName& link, const QStringList& servers);
    ResultCode call(const QString& method, const QVariantList& arguments);

    QDBusConnection bus_;
};

} // namespace quillon
