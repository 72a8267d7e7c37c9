#include "platform/networkmanager/NetworkManagerPlatform.h"

namespace quillon {

NetworkManagerPlatform::NetworkManagerPlatform(std::unique_ptr<Platform> machine)
    : machine_(std::move(machine)), adapters_(machine_->adapters())
{
}

AdapterConfigService& NetworkManagerPlatform::adapters()
{
    return adapters_;
}

MachineIdentity& NetworkManagerPlatform::identity()
{
    return machine_->identity();
}

Printers& NetworkManagerPlatform::printers()
{
    return machine_->printers();
}

Shell& NetworkManagerPlatform::shell()
{
    return machine_->shell();
}

Autostart& NetworkManagerPlatform::autostart()
{
    return machine_->autostart();
}

Accounts& NetworkManagerPlatform::accounts()
{
    return machine_->accounts();
}

} // namespace quillon
