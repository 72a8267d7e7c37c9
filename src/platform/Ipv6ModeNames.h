#pragma once

#include "platform/AdapterState.h"

#include <QString>
#include <optional>

namespace quillon {

// An IPv6 mode's name in the files that keep one ("automatic", "manual", "off").
QString Ipv6ModeName(Ipv6Mode mode);
// The mode of such a name; nullopt for any other text.
std::optional<Ipv6Mode> Ipv6ModeOfName(const QString& name);

} // namespace quillon
