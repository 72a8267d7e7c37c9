/*
 * Translates IPv6 modes to names and back by searching one shared table, so both directions stay
 * in step and a new mode needs only a new row.
 */
#include "platform/Ipv6ModeNames.h"

#include <utility>

namespace quillon {

namespace {

const std::pair<const char*, Ipv6Mode> kModeNames[] = {
    {"automatic", Ipv6Mode::Automatic}, {"manual", Ipv6Mode::Manual}, {"off", Ipv6Mode::Off}};

} // namespace

QString Ipv6ModeName(Ipv6Mode mode)
{
    for (const auto& [name, value] : kModeNames)
        if (value == mode)
            return QLatin1String(name);
    // Reached only for a value without a row.
    return {};
}

std::optional<Ipv6Mode> Ipv6ModeOfName(const QString& name)
{
    for (const auto& [text, mode] : kModeNames)
        if (name == QLatin1String(text))
            return mode;
    return std::nullopt;
}

} // namespace quillon
