#pragma once

#include "platform/MachineIdentity.h"

namespace quillon {

// The computer name through the system's name functions, the workgroup through the
// network-management service.
class WindowsMachineIdentity : public MachineIdentity {
public:
    // The NetBIOS name now in effect (GetComputerNameW).
    QString ComputerName() const override;
    // SetComputerNameExW for the NetBIOS name; when that succeeds also the DNS host name, and
    // NetRenameMachineInDomain so a domain account follows (their results are not looked at).
    bool SetComputerName(const QString& name) override;
    // NetGetJoinInformation: the workgroup or domain name; "" when joined to neither.
    QString WorkgroupName() const override;
    // NetJoinDomain with options 0 (join a workgroup). A name longer than the service's 63
    // characters is refused with 2695 (invalid workgroup name) without asking it.
    std::int32_t JoinWorkgroup(const QString& name) override;
};

} // namespace quillon
