#pragma once

#include "platform/MachineIdentity.h"

namespace quillon {

// The computer name through the system's name functions, the workgroup through the
// network-management service.
class WindowsMachineIdentity : public MachineIdentity {
public:
    // The NetBIOS name now in effect (GetComputerNameW).
    QString ComputerName() const override;
    // SetComputerNameExW for the DNS host name, which sets the NetBIOS name from it too (its
    // first 15 characters), then NetRenameMachineInDomain so that a domain's account follows.
    // 1 when both succeeded: the name takes effect at the next restart. Else the first error.
    std::int32_t RenameComputer(const QString& name) override;
    bool SetComputerName(const QString& name) override;
    // NetGetJoinInformation: the workgroup or domain name; "" when joined to neither.
    QString WorkgroupName() const override;
    // NetJoinDomain with options 0 (join a workgroup). A name longer than the service's 63
    // characters is refused with 2695 (invalid workgroup name) without asking it.
    std::int32_t JoinWorkgroup(const QString& name) override;
    // From the system's, the network-management or WMI's message table.
    QString ErrorText(std::int32_t code) const override;
};

} // namespace quillon
