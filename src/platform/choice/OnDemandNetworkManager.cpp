#include "platform/choice/OnDemandNetworkManager.h"

#include "platform/choice/NetworkManagerLibrary.h"
#include "platform/linux/system/SystemBus.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace quillon {

namespace {

const QString kNetworkManagerService = QStringLiteral("org.freedesktop.NetworkManager");

} // namespace

OnDemandNetworkManagerAdapters::OnDemandNetworkManagerAdapters(AdapterConfigService& netlink)
    : netlink_(netlink)
{
}

OnDemandNetworkManagerAdapters::~OnDemandNetworkManagerAdapters() = default;

// The bus is asked only until the backend is made; after that networkManager_ is kept and answers
// every listing. If making it throws, the pointer stays empty and the next call starts again with
// the bus.
AdapterConfigList OnDemandNetworkManagerAdapters::Connect()
{
    if (!networkManager_) {
        if (!SystemBusWith(kNetworkManagerService))
            return netlink_.Connect();
        networkManager_ = MakeNetworkManagerAdapterService(netlink_);
    }
    return networkManager_->Connect();
}

// Read from netlink even when the backend is loaded.
QString OnDemandNetworkManagerAdapters::ConnectionName(const QString& settingId) const
{
    return netlink_.ConnectionName(settingId);
}

void OnDemandNetworkManagerAdapters::WriteNameServerList(const QString& settingId,
                                                         const QStringList& servers)
{
    netlink_.WriteNameServerList(settingId, servers);
}

void OnDemandNetworkManagerAdapters::RemoveOwnSettings()
{
    if (!networkManager_) {
        if (!SystemBusWith(kNetworkManagerService))
            return;
        networkManager_ = MakeNetworkManagerAdapterService(netlink_);
    }
    networkManager_->RemoveOwnSettings();
}

OnDemandNetworkManagerWatch::OnDemandNetworkManagerWatch(LinksChanged changed)
    : changed_(std::move(changed))
{
    if (SystemBusWith(kNetworkManagerService)) {
        WatchNetworkManager();
        return;
    }
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    arrival_ = std::make_unique<QDBusServiceWatcher>(kNetworkManagerService, bus,
                                                     QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(arrival_.get(), &QDBusServiceWatcher::serviceRegistered, arrival_.get(),
                     [this] {
                         // This handler belongs to the watcher that is emitting the signal, so
                         // deleting the watcher here would destroy the running lambda. Release
                         // gives up ownership first, and the event loop deletes it later.
                         arrival_.release()->deleteLater();
                         WatchNetworkManager();
                         // Comes after the backend's watch is in place, so a change made while the
                         // caller reads the new state is not missed.
                         changed_();
                     });
}

OnDemandNetworkManagerWatch::~OnDemandNetworkManagerWatch() = default;

void OnDemandNetworkManagerWatch::WatchNetworkManager()
{
    // Passes a copy, because the arrival handler still calls changed_ afterwards.
    networkManager_ = MakeNetworkManagerLinkWatch(changed_);
}

// adapters_ keeps a reference into the machine, so machine_ must stay declared before it: made
// first, destroyed last.
NetworkManagerAwarePlatform::NetworkManagerAwarePlatform(std::unique_ptr<Platform> machine)
    : machine_(std::move(machine)), adapters_(machine_->adapters())
{
}

AdapterConfigService& NetworkManagerAwarePlatform::adapters()
{
    return adapters_;
}

MachineIdentity& NetworkManagerAwarePlatform::identity()
{
    return machine_->identity();
}

Printers& NetworkManagerAwarePlatform::printers()
{
    return machine_->printers();
}

Shell& NetworkManagerAwarePlatform::shell()
{
    return machine_->shell();
}

Autostart& NetworkManagerAwarePlatform::autostart()
{
    return machine_->autostart();
}

Accounts& NetworkManagerAwarePlatform::accounts()
{
    return machine_->accounts();
}

std::unique_ptr<LinkWatch> NetworkManagerAwarePlatform::WatchLinks(LinksChanged changed)
{
    auto watches = std::make_unique<LinkWatches>();
    // The first watch gets a copy and the last one the moved callback, so this order matters. A
    // null watch from the machine is dropped by add.
    watches->add(machine_->WatchLinks(changed));
    watches->add(std::make_unique<OnDemandNetworkManagerWatch>(std::move(changed)));
    return watches;
}

} // namespace quillon
