#pragma once

#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/privileged/ApplyHelper.h"

#include <memory>

namespace quillon {

// An adapter whose state is read directly (no rights needed) and whose changes go to the apply
// helper, for a user who may not change the network settings himself.
class PrivilegedAdapterConfig : public AdapterConfig {
public:
    PrivilegedAdapterConfig(std::unique_ptr<AdapterConfig> direct,
                            std::shared_ptr<const ApplyHelper> helper);

    QString SettingID() const override { return direct_->SettingID(); }
    QString MACAddress() const override { return direct_->MACAddress(); }
    QString ServiceName() const override { return direct_->ServiceName(); }
    QString Caption() const override { return direct_->Caption(); }
    bool IPEnabled() const override { return direct_->IPEnabled(); }
    bool DHCPEnabled() const override { return direct_->DHCPEnabled(); }
    QString WINSPrimaryServer() const override { return direct_->WINSPrimaryServer(); }
    QString WINSSecondaryServer() const override { return direct_->WINSSecondaryServer(); }

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;
    AdapterState ReadState() const override { return direct_->ReadState(); }
    // Exactly, as the backend the helper runs does.
    ResultCode PutAddressing(const AdapterState& wanted) override;

private:
    ResultCode run(ApplyOperation operation, const QStringList& values = {}) const;

    std::unique_ptr<AdapterConfig> direct_;
    std::shared_ptr<const ApplyHelper> helper_;
};

// The adapters of the machine, read directly, changed through the apply helper.
class PrivilegedAdapterConfigService : public AdapterConfigService {
public:
    PrivilegedAdapterConfigService(AdapterConfigService& direct,
                                   std::shared_ptr<const ApplyHelper> helper);

    AdapterConfigList Connect() override;
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;

private:
    AdapterConfigService& direct_;
    std::shared_ptr<const ApplyHelper> helper_;
};

// PC name and workgroup read directly; set through the apply helper, or the names straight
// through hostnamed where it keeps them (it asks polkit about the user itself).
class PrivilegedMachineIdentity : public MachineIdentity {
public:
    PrivilegedMachineIdentity(MachineIdentity& direct, std::shared_ptr<const ApplyHelper> helper);

    QString ComputerName() const override { return direct_.ComputerName(); }
    bool SetComputerName(const QString& name) override;
    QString HostName() const override { return direct_.HostName(); }
    bool SetHostName(const QString& name) override;
    QString WorkgroupName() const override { return direct_.WorkgroupName(); }
    std::int32_t JoinWorkgroup(const QString& name) override;

private:
    MachineIdentity& direct_;
    std::shared_ptr<const ApplyHelper> helper_;
};

// "enp3s0" from "{enp3s0}".
QString InterfaceOfSettingId(const QString& settingId);

} // namespace quillon
