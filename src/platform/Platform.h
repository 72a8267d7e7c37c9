#pragma once

#include "platform/Accounts.h"
#include "platform/AdapterConfig.h"
#include "platform/Autostart.h"
#include "platform/DesktopProxy.h"
#include "platform/LinkWatch.h"
#include "platform/MachineIdentity.h"
#include "platform/NetworkFingerprint.h"
#include "platform/NetworkProbe.h"
#include "platform/Printers.h"
#include "platform/Shell.h"

#include <memory>

namespace quillon {

// Held while one activation, or one restore, changes the machine; ending it ends what the
// backend holds for it.
class ChangeSession {
public:
    virtual ~ChangeSession() = default;
};

// Every operating-system service the program uses, from one backend.
class Platform {
public:
    virtual ~Platform() = default;
    virtual AdapterConfigService& adapters() = 0;
    virtual MachineIdentity& identity() = 0;
    virtual Printers& printers() = 0;
    virtual Shell& shell() = 0;
    virtual Autostart& autostart() = 0;
    virtual Accounts& accounts() = 0;
    // Starts watching the links; nullptr when this machine offers nothing to watch. Throws
    // PlatformError when it should but cannot (no netlink socket).
    virtual std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) = 0;
    // Checks that a new network works; nullptr where this machine offers none.
    virtual NetworkProbe* networkProbe() { return nullptr; }
    // A backend that asks for the rights to each change (pkexec) asks at most once while the
    // session is held; nullptr where nothing is asked.
    virtual std::unique_ptr<ChangeSession> OpenChangeSession() { return nullptr; }
    // Tells which network an adapter is on; nullptr where this machine cannot.
    virtual NetworkFingerprintReader* fingerprints() { return nullptr; }
    // The user's desktop proxy; nullptr where this machine keeps none.
    virtual DesktopProxy* desktopProxy() { return nullptr; }
};

} // namespace quillon
