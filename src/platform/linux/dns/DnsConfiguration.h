#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

struct LinkName {
    int index = 0;
    QString name;
};

// Where a link's DNS servers and DNS domain live. Addresses given here are already valid. The
// IPv4 servers and the IPv6 ones are kept side by side: setting one family's leaves the other's.
class DnsConfiguration {
public:
    virtual ~DnsConfiguration() = default;
    // The IPv4 servers; nullopt when none is configured.
    virtual std::optional<QStringList> servers(const LinkName& link) const = 0;
    virtual QStringList ipv6Servers(const LinkName& link) const = 0;
    virtual QString domain(const LinkName& link) const = 0;
    virtual ResultCode setServers(const LinkName& link, const QStringList& servers) = 0;
    // IPv6 servers in the compressed form; an empty list removes them.
    virtual ResultCode setIpv6Servers(const LinkName& link, const QStringList& servers) = 0;
    // Hands the link's IPv4 DNS servers back to what DHCP provides.
    virtual ResultCode useAutomaticServers(const LinkName& link) = 0;
    // "" removes the domain.
    virtual ResultCode setDomain(const LinkName& link, const QString& domain) = 0;
};

} // namespace quillon
