#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace quillon {

class ActivationProgress;
class AdapterConfig;

// An IPList entry that has no subnet mask after its ":".
class MissingMaskError : public std::runtime_error {
public:
    explicit MissingMaskError(const QString& entry);
};

// Addresses and gateways. Static: the IPList entries ("address:mask") and the gateways with
// metrics 1, 2, ...; automatic: the gateways are cleared, then DHCP is started. The address
// line must already show "..." (a stop check sits between that and the change).
void ApplyAddresses(ActivationProgress& progress, AdapterConfig& adapter, bool staticAddresses,
                    const QStringList& ipEntries, const QStringList& gateways);

// DNS servers: the given list, or automatic. A static choice with no servers is refused.
void ApplyDNSServers(ActivationProgress& progress, AdapterConfig& adapter, bool staticServers,
                     const QStringList& servers);

} // namespace quillon
