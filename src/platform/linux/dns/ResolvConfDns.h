#pragma once

#include "platform/linux/dns/DnsConfiguration.h"
#include "platform/linux/system/DhcpClients.h"

#include <functional>

namespace quillon {

class ResolvConfText;

// DNS in resolv.conf, for systems where no resolver service keeps it per link: the file holds
// one set of servers and one search domain for the whole machine, so every link reports them.
//
// Automatic DNS restores, in this order: the servers of the link's current lease from a dhclient
// we started; else the servers the file named before we first wrote static ones (saved in our
// runtime folder); else nothing is known to hand back to, and the file stays as it is.
class ResolvConfDns : public DnsConfiguration {
public:
    ResolvConfDns(QString path, QString runtimeFolder, DhcpClients dhcp);

    std::optional<QStringList> servers(const LinkName& link) const override;
    QStringList ipv6Servers(const LinkName& link) const override;
    QString domain(const LinkName& link) const override;
    ResultCode setServers(const LinkName& link, const QStringList& servers) override;
    ResultCode setIpv6Servers(const LinkName& link, const QStringList& servers) override;
    ResultCode useAutomaticServers(const LinkName& link) override;
    ResultCode setDomain(const LinkName& link, const QString& domain) override;

private:
    QString savedServersFile() const;
    ResultCode rewrite(const std::function<void(ResolvConfText&)>& change) const;

    QString path_;
    QString runtimeFolder_;
    DhcpClients dhcp_;
};

} // namespace quillon
