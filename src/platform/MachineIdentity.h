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
    // The result of a rename as the activation's result line reads it: 0 done; 1 done, in
    // effect after the next restart; else the system's error number, or kFailedWithoutCode.
    // Where the system tells no more, SetComputerName's success or failure.
    virtual std::int32_t RenameComputer(const QString& name)
    {
        return SetComputerName(name) ? 0 : kFailedWithoutCode;
    }
    static constexpr std::int32_t kFailedWithoutCode = -3;
    // The whole host name in effect, every label and uncut (what a restore puts back); where
    // the system has no longer name than the NetBIOS one, that one.
    virtual QString HostName() const { return ComputerName(); }
    // Puts a whole host name back as HostName read it; false when that fails.
    virtual bool SetHostName(const QString& name) { return SetComputerName(name); }
    // The workgroup or domain the machine belongs to now; "" on any failure.
    virtual QString WorkgroupName() const = 0;
    // Joins a workgroup; returns the network-management error number (0 done, 5 access denied,
    // ...).
    virtual std::int32_t JoinWorkgroup(const QString& name) = 0;
    // The system's own words for an error number that RenameComputer or JoinWorkgroup
    // returned; "" where it has none.
    virtual QString ErrorText(std::int32_t) const { return {}; }
};

} // namespace quillon
