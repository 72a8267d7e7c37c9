#pragma once

#include "platform/AdapterConfig.h"

namespace quillon {

// The adapters of this machine's network namespace through rtnetlink, DNS through
// systemd-resolved when it runs (else resolv.conf), WINS through smb.conf.
class LinuxAdapterConfigService : public AdapterConfigService {
public:
    explicit LinuxAdapterConfigService(
        QString resolvConfPath = QStringLiteral("/etc/resolv.conf"),
        QString sambaConfPath = QStringLiteral("/etc/samba/smb.conf"));

    AdapterConfigList Connect() override;
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;

    const QString& resolvConfPath() const { return resolvConfPath_; }

private:
    QString resolvConfPath_;
    QString sambaConfPath_;
};

} // namespace quillon
