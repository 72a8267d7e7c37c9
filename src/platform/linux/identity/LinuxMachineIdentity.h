#pragma once

#include "platform/MachineIdentity.h"

namespace quillon {

// PC name = the kernel's host name, the static name in /etc/hostname following it: through
// systemd-hostnamed where it runs, else NetworkManager's SaveHostname where NetworkManager runs,
// else directly; workgroup = `workgroup` in [global] of smb.conf.
//
// The NetBIOS form of the host name is its first label cut to 15 characters; its letter case is
// kept as the system has it (NetBIOS compares names without regard to case).
class LinuxMachineIdentity : public MachineIdentity {
public:
    explicit LinuxMachineIdentity(QString hostnameFile = QStringLiteral("/etc/hostname"),
                                  QString sambaConfigFile = QStringLiteral("/etc/samba/smb.conf"));

    QString ComputerName() const override;
    // The name must be one host name label no longer than a NetBIOS name: 1 to 15 letters,
    // digits and hyphens, not beginning or ending with a hyphen.
    bool SetComputerName(const QString& name) override;
    QString HostName() const override;
    // Labels as SetComputerName's name, joined by dots, 64 characters at most.
    bool SetHostName(const QString& name) override;
    // "" when smb.conf has no workgroup or cannot be read.
    QString WorkgroupName() const override;
    // 0 done, 5 access denied, 2695 invalid name, 3 when smb.conf's folder is missing, and the
    // Windows number closest to the errno of any other failure.
    std::int32_t JoinWorkgroup(const QString& name) override;

private:
    // Through hostnamed, NetworkManager or directly, as the class says.
    bool applyHostName(const QString& name) const;
    bool setDirectly(const QString& name) const;

    QString hostnameFile_;
    QString sambaConfigFile_;
};

} // namespace quillon
