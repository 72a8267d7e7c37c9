/*
 * Walks the settings sections "0" to "5" in order and collects the profiles marked for the tray;
 * the list may be empty.
 */
#include "ui/main/TrayEntries.h"

#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"

namespace quillon {

constexpr int kProfileCount = 6;

QList<TrayEntry> TrayEntries(const IniFile& ini)
{
    const int lastActive = ReadIntegerSetting(ini, SettingKey::LastActive, SettingDefault::Other);
    QList<TrayEntry> entries;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        const QString section = QString::number(profile);
        if (ReadShowInTray(ini, section)) {
            // A last active number outside 0 to 5 marks no entry.
            entries.append({profile, ReadProfileName(ini, section), profile == lastActive});
        }
    }
    return entries;
}

} // namespace quillon
