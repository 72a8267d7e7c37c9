#pragma once

#include "platform/linux/dns/DnsConfiguration.h"

#include <QDBusConnection>

namespace quillon {

// DNS per link in systemd-resolved (org.freedesktop.resolve1) over the system bus.
// Automatic DNS is RevertLink, which drops every per-link setting made over the bus (servers and
// domains) so that whoever manages the link (networkd, the DHCP lease) provides them again.
class ResolvedDns : public DnsConfiguration {
public:
    explicit ResolvedDns(QDBusConnection bus);

    std::optional<QStringList> servers(const LinkName& link) const override;
    QString domain(const LinkName& link) const override;
    ResultCode setServers(const LinkName& link, const QStringList& servers) override;
    ResultCode useAutomaticServers(const LinkName& link) override;
    ResultCode setDomain(const LinkName& link, const QString& domain) override;

private:
    QVariant linkProperty(const LinkName& link, const QString& name) const;
    ResultCode call(const QString& method, const QVariantList& arguments);

    QDBusConnection bus_;
};

} // namespace quillon
