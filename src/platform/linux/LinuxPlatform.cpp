#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/NetlinkLinkWatch.h"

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

std::unique_ptr<LinkWatch> LinuxPlatform::WatchLinks(LinksChanged changed)
{
    return std::make_unique<NetlinkLinkWatch>(std::move(changed));
}

} // namespace quillon
