#pragma once

#include "engine/AdapterDiscovery.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quillon {

class AdapterConfigService;
class IniFile;

constexpr int kUserProfileCount = 6; // sections "0" to "5"

// The first of the user's six that holds nothing of theirs yet: no section, or only the name
// and ShowInTray that the first start writes.
std::optional<int> FirstEmptyProfile(const IniFile& settings);

// Writes profile `section` of settings.ini to `file`; the text of the failure, or "".
QString ExportProfile(const QString& settingsPath, const QString& section, const QString& file,
                      const AdapterConfigService& adapters);

// Picks one of the adapters when none matches the file's (the window asks the user); nothing
// leaves the profile without one.
using AdapterQuestion = std::function<std::optional<qsizetype>(const QList<DiscoveredAdapter>&)>;

struct ImportOutcome {
    QString refusal; // why nothing was written ("<file>:<line>: <reason>"); "" when stored
    int profile = -1; // where it went
    QString adapterName; // the connection name of the adapter it applies to; "" for none
    QString adapterProblem; // why it has none
};

// Checks `file` whole and stores it as profile `profile` (else the first empty one) in one
// replacement of settings.ini, with the adapter that matches it (MAC, then name, then ask).
ImportOutcome ImportProfile(const QString& settingsPath, const QString& file,
                            std::optional<int> profile, AdapterConfigService& adapters,
                            const AdapterQuestion& ask);

} // namespace quillon
