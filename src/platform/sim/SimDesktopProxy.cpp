/*
 * Keeps the simulated desktop's proxy as JSON in the machine state, where an absent entry means
 * that the desktop has no proxy setting to read or change.
 */
#include "platform/PlatformError.h"
#include "platform/ProxyJson.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimServices.h"

namespace quillon {

bool SimDesktopProxy::Available()
{
    const SimState* state = machine_.read();
    return state != nullptr && state->desktopProxy.has_value();
}

void SimDesktopProxy::Apply(const ProxySettings& proxy)
{
    const QJsonObject json = ProxyToJson(proxy);
    const std::optional<std::uint32_t> result =
        machine_.call("SetProxy", {}, {json}, [&](SimState& s) {
            // Apply can only replace an existing entry, never create one.
            if (!s.desktopProxy)
                return 1u;
            s.desktopProxy = json;
            return 0u;
        });
    if (result.value_or(1) != 0)
        throw PlatformError("the simulated desktop keeps no proxy");
}

std::optional<ProxySettings> SimDesktopProxy::Read()
{
    const SimState* state = machine_.read();
    if (state == nullptr || !state->desktopProxy)
        return std::nullopt;
    // Unreadable JSON gives default settings, because nullopt is kept for a desktop without a
    // proxy.
    return ProxyFromJson(*state->desktopProxy).value_or(ProxySettings{});
}

} // namespace quillon
