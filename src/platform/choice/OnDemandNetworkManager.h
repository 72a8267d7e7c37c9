#pragma once

#include "platform/AdapterConfig.h"
#include "platform/Platform.h"

#include <memory>

class QDBusServiceWatcher;

namespace quillon {

// The adapters of a Linux machine on which NetworkManager may run. Each listing first asks the
// system bus whether NetworkManager is there now: while it is not, only the netlink service is
// asked and the NetworkManager backend (libnm, GLib) stays unloaded; once it is, the backend is
// loaded and owns the adapters it manages.
class OnDemandNetworkManagerAdapters : public AdapterConfigService {
public:
    explicit OnDemandNetworkManagerAdapters(AdapterConfigService& netlink);
    ~OnDemandNetworkManagerAdapters() override;

    // Throws PlatformError when NetworkManager runs but its backend cannot be loaded or
    // NetworkManager does not answer in time.
    AdapterConfigList Connect() override;
    QString ConnectionName(const QString& settingId) const override;
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override;
    void RemoveOwnSettings() override;

private:
    AdapterConfigService& netlink_;
    std::unique_ptr<AdapterConfigService> networkManager_;
};

// NetworkManager's signals on the adapters it manages, once it is on the system bus: its
// backend is loaded when it is there at the start of the watch or when it comes (which counts
// as a change); without a system bus there is nothing to watch.
class OnDemandNetworkManagerWatch : public LinkWatch {
public:
    explicit OnDemandNetworkManagerWatch(LinksChanged changed);
    ~OnDemandNetworkManagerWatch() override;
    OnDemandNetworkManagerWatch(const OnDemandNetworkManagerWatch&) = delete;
    OnDemandNetworkManagerWatch& operator=(const OnDemandNetworkManagerWatch&) = delete;

private:
    void WatchNetworkManager();

    LinksChanged changed_;
    std::unique_ptr<QDBusServiceWatcher> arrival_;
    std::unique_ptr<LinkWatch> networkManager_;
};

// The machine as it is given, but with its adapters as OnDemandNetworkManagerAdapters: a managed
// adapter's changes go to NetworkManager, never to the machine's own netlink writes, which
// NetworkManager would undo.
class NetworkManagerAwarePlatform : public Platform {
public:
    explicit NetworkManagerAwarePlatform(std::unique_ptr<Platform> machine);

    AdapterConfigService& adapters() override;
    MachineIdentity& identity() override;
    Printers& printers() override;
    Shell& shell() override;
    Autostart& autostart() override;
    Accounts& accounts() override;
    // The machine's own watch (netlink) and NetworkManager's signals: a managed adapter's DNS
    // servers and DHCP state change without any netlink event.
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override;
    // The machine's own: a managed adapter's network answers the same way.
    NetworkProbe* networkProbe() override { return machine_->networkProbe(); }
    // The machine's own: NetworkManager asks polkit itself, the apply helper once per session.
    std::unique_ptr<ChangeSession> OpenChangeSession() override
    {
        return machine_->OpenChangeSession();
    }
    // The machine's own, which asks NetworkManager for what only it knows (the SSID).
    NetworkFingerprintReader* fingerprints() override { return machine_->fingerprints(); }
    DesktopProxy* desktopProxy() override { return machine_->desktopProxy(); }

private:
    std::unique_ptr<Platform> machine_;
    OnDemandNetworkManagerAdapters adapters_;
};

} // namespace quillon
