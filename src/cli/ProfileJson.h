#pragma once

#include "cli/LiveComparison.h"
#include "cli/ProfileCatalog.h"

#include <QJsonObject>

namespace quillon {

// The JSON objects of the machine-readable command line; docs/quillon-json.schema.json names
// every field. Field names stay as they are: scripts rely on them.
QJsonObject ListEntryJson(const ListedProfile& profile, const LiveComparison& live);
QJsonObject ProfileJson(const ListedProfile& profile);
QJsonObject CheckJson(const ListedProfile& profile, const LiveComparison& live, int status);

} // namespace quillon
