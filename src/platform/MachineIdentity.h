#pragma once

#include <QString>
#include <cstdint>

namespace quillon {

// PC name and workgroup of the machine.
class MachineIdentity {
public:
    virtual ~MachineIdentity() = default;
    // The NetBIOS form of the name now in effect (first label, at most 15 characters); "" on
    // failure.
    virtual QString ComputerName() const = 0;
    // Sets the NetBIOS name; false when that fails. On success also sets the DNS host name.
    virtual bool SetComputerName(const QString& name) = 0;
    // The workgroup or domain the machine belongs to now; "" on any failure.
    virtual QString WorkgroupName() const = 0;
    // Joins a workgroup; returns the network-management error number (0 done, 5 access denied,
    // ...).
    virtual std::int32_t JoinWorkgroup(const QString& name) = 0;
};

} // namespace quillon
