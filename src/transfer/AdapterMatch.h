#pragma once

#include "engine/AdapterDiscovery.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillon {

class AdapterConfigService;
class IniFile;
struct PortableAdapter;

// Which of this machine's adapters a profile from elsewhere means: the one with its MAC
// address, else the one with its connection name (either compared without regard to case or
// to ":" against "-"); nothing when neither is here.
std::optional<qsizetype> MatchingAdapter(const QList<DiscoveredAdapter>& adapters,
                                         const AdapterConfigService& service,
                                         const PortableAdapter& wanted);

// The DeviceID that names the adapter in settings.ini: its entry in the stored table, or a new
// entry after the others (so no other profile's DeviceID changes its meaning).
QString StoredEntryFor(IniFile& settings, const DiscoveredAdapter& adapter);

} // namespace quillon
