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

// Where a link's DNS servers and DNS domain live. Addresses given here are already valid.
class DnsConfiguration {
public:
    virtual ~DnsConfiguration() = default;
    // nullopt when no server is configured.
    virtual std::optional<QStringList> servers(const LinkName& link) const = 0;
    virtual QString domain(const LinkName& link) const = 0;
    virtual ResultCode setServers(const LinkName& link, const QStringList& servers) = 0;
    // Hands the link's DNS servers back to what DHCP provides.
    virtual ResultCode useAutomaticServers(const LinkName& link) = 0;
    // "" removes the domain.
    virtual ResultCode setDomain(const LinkName& link, const QString& domain) = 0;
};

} // namespace quillon
