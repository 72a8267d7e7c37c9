#pragma once

#include "platform/Platform.h"
#include "platform/windows/InternetSettingsProxy.h"
#include "platform/windows/IpHelperLinkWatch.h"
#include "platform/windows/RunKeyAutostart.h"
#include "platform/windows/WindowsAccounts.h"
#include "platform/windows/WindowsMachineIdentity.h"
#include "platform/windows/WindowsNetworkFingerprints.h"
#include "platform/windows/WindowsPrinters.h"
#include "platform/windows/WindowsShell.h"
#include "platform/windows/WmiAdapterConfigService.h"

namespace quillon {

// Every operating-system service of a Windows machine.
class WindowsPlatform : public Platform {
public:
    AdapterConfigService& adapters() override { return adapters_; }
    MachineIdentity& identity() override { return identity_; }
    Printers& printers() override { return printers_; }
    Shell& shell() override { return shell_; }
    Autostart& autostart() override { return autostart_; }
    Accounts& accounts() override { return accounts_; }
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override
    {
        return std::make_unique<IpHelperLinkWatch>(std::move(changed));
    }
    NetworkFingerprintReader* fingerprints() override { return &fingerprints_; }
    DesktopProxy* desktopProxy() override { return &proxy_; }

private:
    WmiAdapterConfigService adapters_;
    WindowsMachineIdentity identity_;
    WindowsPrinters printers_;
    WindowsShell shell_;
    RunKeyAutostart autostart_;
    WindowsAccounts accounts_;
    WindowsNetworkFingerprints fingerprints_;
    InternetSettingsProxy proxy_;
};

} // namespace quillon
