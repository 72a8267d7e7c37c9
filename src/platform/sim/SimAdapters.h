#pragma once

#include "platform/AdapterConfig.h"
#include "platform/sim/SimState.h"

#include <functional>

namespace quillon {

class SimMachine;

// One adapter configuration object as Connect handed it out. Like an instance of the
// configuration class, its properties are those of the moment it was fetched; its methods act
// on the machine's adapter with the same SettingID.
class SimAdapterConfig : public AdapterConfig {
public:
    SimAdapterConfig(SimMachine& machine, SimAdapter properties);

    QString SettingID() const override { return properties_.settingId; }
    QString MACAddress() const override { return properties_.macAddress; }
    QString ServiceName() const override { return properties_.serviceName; }
    // The machine file keeps the caption as the Windows service reports it.
    AdapterName Name() const override { return {0, {}, properties_.caption}; }
    // The Windows service's placeholder adapter, as the machine file names it.
    bool IsServicePlaceholder() const override
    {
        return properties_.serviceName == QLatin1String("NdisIP");
    }
    bool IPEnabled() const override;
    bool DHCPEnabled() const override;
    QString WINSPrimaryServer() const override { return properties_.winsPrimaryServer; }
    QString WINSSecondaryServer() const override { return properties_.winsSecondaryServer; }
    AdapterState ReadState() const override;

    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override;
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override;
    ResultCode EnableDHCP() override;
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override;
    ResultCode SetDNSDomain(const QString& domain) override;
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override;
    // Exactly, no address and any metric included, as the Linux backend does.
    ResultCode PutAddressing(const AdapterState& wanted) override;
    ResultCode PutIpv6(const Ipv6State& wanted) override;

private:
    using AdapterEffect = std::function<ResultCode(SimAdapter&, SimState&)>;
    // Runs apply on the live adapter once the common checks have passed, and returns its code.
    ResultCode call(const QString& method, const QJsonArray& arguments, const AdapterEffect& apply);

    // Not owned: the machine must outlive every object that Connect() handed out.
    SimMachine& machine_;
    // The setters use nothing of this copy but settingId, as their lookup key.
    SimAdapter properties_;
};

class SimAdapterService : public AdapterConfigService {
public:
    explicit SimAdapterService(SimMachine& machine) : machine_(machine) { }

    // Throws PlatformError when the state cannot be read or its connectFails is set; a machine
    // without adapters gives an empty list.
    AdapterConfigList Connect() override;
    // Can be const although SimMachine::read() is not, because machine_ is a reference.
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;

private:
    SimMachine& machine_;
};

} // namespace quillon
