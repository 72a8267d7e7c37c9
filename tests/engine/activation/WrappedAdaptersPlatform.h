#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimPlatform.h"

#include <functional>
#include <memory>

namespace quillon {

// The simulated machine with each of its adapters wrapped by `wrap`, for tests that watch or
// steer what the engine asks of an adapter; everything else is the machine's own.
class WrappedAdaptersPlatform : public Platform, public AdapterConfigService {
public:
    using Wrap = std::function<std::unique_ptr<AdapterConfig>(std::unique_ptr<AdapterConfig>)>;

    WrappedAdaptersPlatform(SimPlatform& machine, Wrap wrap)
        : machine_(machine), wrap_(std::move(wrap))
    {
    }
    AdapterConfigService& adapters() override { return *this; }
    MachineIdentity& identity() override { return machine_.identity(); }
    Printers& printers() override { return machine_.printers(); }
    Shell& shell() override { return machine_.shell(); }
    Autostart& autostart() override { return machine_.autostart(); }
    Accounts& accounts() override { return machine_.accounts(); }
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override
    {
        return machine_.WatchLinks(std::move(changed));
    }

    AdapterConfigList Connect() override
    {
        AdapterConfigList configs = machine_.adapters().Connect();
        for (auto& config : configs)
            config = wrap_(std::move(config));
        return configs;
    }
    QString ConnectionName(const QString& settingId) const override
    {
        return machine_.adapters().ConnectionName(settingId);
    }
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override
    {
        machine_.adapters().WriteNameServerList(settingId, servers);
    }

private:
    SimPlatform& machine_;
    Wrap wrap_;
};

} // namespace quillon
