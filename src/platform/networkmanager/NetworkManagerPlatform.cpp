/*
 * Stands in front of another platform and hands out that one's services, except that adapters go
 * through NetworkManagerAdapterService and link changes come from two watches.
 */
#include "platform/networkmanager/NetworkManagerPlatform.h"

#include "platform/networkmanager/NmLinkWatch.h"

namespace quillon {

// adapters_ refers to a service of machine_, so machine_ must stay declared first: it is then
// built before adapters_ and destroyed after it.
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

std::unique_ptr<LinkWatch> NetworkManagerPlatform::WatchLinks(LinksChanged changed)
{
    auto watches = std::make_unique<LinkWatches>();
    // Not moved yet, as the second watch needs it too.
    watches->add(machine_->WatchLinks(changed));
    watches->add(std::make_unique<NmLinkWatch>(std::move(changed)));
    return watches;
}

} // namespace quillon
