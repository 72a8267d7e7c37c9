#pragma once

#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/privileged/ApplyChannel.h"
#include "platform/privileged/GatheredRequest.h"

#include <memory>

namespace quillon {

// An adapter whose state is read directly (no rights needed) and whose changes go to the apply
// helper, for a user who may not change the network settings himself. With a gathered request
// (a channel that takes the whole activation) an activation's changes are kept from
// BeginChanges and sent at CommitChanges as one request.
class PrivilegedAdapterConfig : public AdapterConfig {
public:
    PrivilegedAdapterConfig(std::unique_ptr<AdapterConfig> direct,
                            std::shared_ptr<const ApplyChannel> helper,
                            std::shared_ptr<GatheredRequest> gathered = nullptr);
    ~PrivilegedAdapterConfig() override;
    PrivilegedAdapterConfig(const PrivilegedAdapterConfig&) = delete;
    PrivilegedAdapterConfig& operator=(const PrivilegedAdapterConfig&) = delete;

    void BeginChanges() override;
    std::vector<GroupResult> CommitChanges() override;

    QString SettingID() const override { return direct_->SettingID(); }
    QString MACAddress() const override { return direct_->MACAddress(); }
    QString ServiceName() const override { return direct_->ServiceName(); }
    AdapterName Name() const override { return direct_->Name(); }
    bool IsServicePlaceholder() const override { return direct_->IsServicePlaceholder(); }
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
    ResultCode PutIpv6(const Ipv6State& wanted) override;

private:
    ResultCode run(ApplyOperation operation, const QStringList& values = {}) const;

    std::unique_ptr<AdapterConfig> direct_;
    std::shared_ptr<const ApplyChannel> helper_;
    std::shared_ptr<GatheredRequest> gathered_;
    bool began_ = false;
};

// The adapters of the machine, read directly, changed through the apply helper.
class PrivilegedAdapterConfigService : public AdapterConfigService {
public:
    PrivilegedAdapterConfigService(AdapterConfigService& direct,
                                   std::shared_ptr<const ApplyChannel> helper,
                                   std::shared_ptr<GatheredRequest> gathered = nullptr);

    AdapterConfigList Connect() override;
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;

private:
    AdapterConfigService& direct_;
    std::shared_ptr<const ApplyChannel> helper_;
    std::shared_ptr<GatheredRequest> gathered_;
};

// PC name and workgroup read directly; set through the apply helper, also where hostnamed keeps
// the names: asked by the helper, it needs no authorization of its own beside the activation's.
// While an adapter gathers its activation's request, a rename and a join join it.
class PrivilegedMachineIdentity : public MachineIdentity {
public:
    PrivilegedMachineIdentity(MachineIdentity& direct, std::shared_ptr<const ApplyChannel> helper,
                              std::shared_ptr<GatheredRequest> gathered = nullptr);

    QString ComputerName() const override { return direct_.ComputerName(); }
    bool SetComputerName(const QString& name) override;
    // The code the privileged side's rename answered, a restart needed included.
    std::int32_t RenameComputer(const QString& name) override;
    QString HostName() const override { return direct_.HostName(); }
    bool SetHostName(const QString& name) override;
    QString WorkgroupName() const override { return direct_.WorkgroupName(); }
    std::int32_t JoinWorkgroup(const QString& name) override;
    QString ErrorText(std::int32_t code) const override { return direct_.ErrorText(code); }

private:
    MachineIdentity& direct_;
    std::shared_ptr<const ApplyChannel> helper_;
    std::shared_ptr<GatheredRequest> gathered_;
};

// "enp3s0" from "{enp3s0}".
QString InterfaceOfSettingId(const QString& settingId);

} // namespace quillon
