#include "platform/linux/LinuxPlatform.h"

#include "platform/FileContentsWatch.h"
#include "platform/linux/netlink/NetlinkLinkWatch.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

AdapterConfigService& LinuxPlatform::adapters()
{
    return adapters_;
}

MachineIdentity& LinuxPlatform::identity()
{
    return identity_;
}

Printers& LinuxPlatform::printers()
{
    return printers_;
}

Shell& LinuxPlatform::shell()
{
    return shell_;
}

Autostart& LinuxPlatform::autostart()
{
    return autostart_;
}

Accounts& LinuxPlatform::accounts()
{
    return accounts_;
}

namespace {

// systemd-resolved keeps every link's name servers in this file; its bus properties tell of no
// change.
const QString kResolvedServersFile = QStringLiteral("/run/systemd/resolve/resolv.conf");

} // namespace

std::unique_ptr<LinkWatch> LinuxPlatform::WatchLinks(LinksChanged changed)
{
    // Name servers are no kernel matter: without resolved they are resolv.conf's lines.
    auto watches = std::make_unique<LinkWatches>();
    watches->add(std::make_unique<NetlinkLinkWatch>(changed));
    watches->add(std::make_unique<FileContentsWatch>(adapters_.resolvConfPath(), changed));
    if (QFileInfo(kResolvedServersFile).absoluteDir().exists())
        watches->add(std::make_unique<FileContentsWatch>(kResolvedServersFile, changed));
    return watches;
}

} // namespace quillon
