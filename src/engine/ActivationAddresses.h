#pragma once

#include "settings/Profile.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace quillon {

class ActivationProgress;
class AdapterConfig;

// A static address that has no subnet mask after its ":".
class MissingMaskError : public std::runtime_error {
public:
    explicit MissingMaskError(const QString& entry);
};

// Addresses and gateways. Static: the addresses with their masks and the gateways with metrics
// 1, 2, ...; automatic: the gateways are cleared, then DHCP is started. The address row must
// already show "..." (a stop check sits between that and the change).
void ApplyAddresses(ActivationProgress& progress, AdapterConfig& adapter, const Profile& profile);

// DNS servers: the profile's list, or automatic. A static choice with no servers is refused.
void ApplyDNSServers(ActivationProgress& progress, AdapterConfig& adapter, const Profile& profile);

// Commits the adapter's gathered groups and shows each one's outcome in its row.
void ShowCommittedGroups(ActivationProgress& progress, AdapterConfig& adapter);

} // namespace quillon
