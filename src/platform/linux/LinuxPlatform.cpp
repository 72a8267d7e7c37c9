#include "platform/linux/LinuxPlatform.h"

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

} // namespace quillon
