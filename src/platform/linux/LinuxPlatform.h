/*
 * Owns one Linux implementation of each service and hands them out as references or plain
 * pointers, which stay valid only as long as the platform object lives.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/desktop/SessionDesktopProxy.h"
#include "platform/linux/printers/CupsPrinters.h"
#include "platform/linux/session/LinuxAccounts.h"
#include "platform/linux/LinuxAdapterConfigService.h"
#include "platform/linux/LinuxNetworkFingerprints.h"
#include "platform/linux/LinuxNetworkProbe.h"
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/linux/printers/CupsPrinters.h"
#include "platform/linux/session/LinuxAccounts.h"
#include "platform/linux/session/LinuxShell.h"
#include "platform/linux/session/XdgAutostart.h"

namespace quillon {

// Every operating-system service of a Linux machine.
class LinuxPlatform : public Platform {
public:
    AdapterConfigService& adapters() override;
    MachineIdentity& identity() override;
    Printers& printers() override;
    Shell& shell() override;
    Autostart& autostart() override;
    Accounts& accounts() override;
    // The caller owns the returned watch; the same callback serves link changes and changes to the
    // name server files.
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override;
    NetworkProbe* networkProbe() override { return &probe_; }
    NetworkFingerprintReader* fingerprints() override { return &fingerprints_; }
    DesktopProxy* desktopProxy() override { return &proxy_; }

private:
    LinuxAdapterConfigService adapters_;
    LinuxMachineIdentity identity_;
    CupsPrinters printers_;
    LinuxShell shell_;
    XdgAutostart autostart_;
    LinuxAccounts accounts_;
    LinuxNetworkProbe probe_;
    // Keeps a reference to probe_, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    LinuxNetworkFingerprints fingerprints_{probe_};
    SessionDesktopProxy proxy_;
};

} // namespace quillon
