/*
 * Each maker function finds its entry point in the plugin library through LoadMaker, calls it and
 * takes ownership of the raw pointer it returns.
 */
#include "platform/choice/NetworkManagerLibrary.h"

#include "platform/CompanionProgram.h"
#include "platform/PlatformError.h"
#include "platform/networkmanager/NetworkManagerEntry.h"

namespace quillon {

namespace {

// The cast is unchecked: Function must be the exact type of what the library exports under this
// symbol, since a mismatch would still compile.
template<typename Function> Function LoadMaker(const char* symbol)
{
    QString error;
    const auto make = reinterpret_cast<Function>(
        ResolveInPluginLibrary(QStringLiteral("libquillon-networkmanager.so"), symbol, error));
    if (make == nullptr)
        throw PlatformError(QStringLiteral("NetworkManager: its backend cannot be loaded: %1")
                                .arg(error)
                                .toStdString());
    return make;
}

} // namespace

std::unique_ptr<AdapterConfigService>
MakeNetworkManagerAdapterService(AdapterConfigService& netlink)
{
    // Looked up once and then reused. If LoadMaker throws, the static stays uninitialised and the
    // next call tries again.
    static const auto make =
        LoadMaker<MakeNetworkManagerAdaptersFunction>(kMakeNetworkManagerAdaptersSymbol);
    return std::unique_ptr<AdapterConfigService>(make(netlink));
}

std::unique_ptr<LinkWatch> MakeNetworkManagerLinkWatch(LinksChanged changed)
{
    static const auto make =
        LoadMaker<MakeNetworkManagerLinkWatchFunction>(kMakeNetworkManagerLinkWatchSymbol);
    return std::unique_ptr<LinkWatch>(make(std::move(changed)));
}

} // namespace quillon
