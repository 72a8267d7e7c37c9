#include "ui/main/TrayEntries.h"

#include "settings/GlobalSettings.h"
#include "settings/IniFile.h"

namespace quillon {

constexpr int kProfileCount = 6;

QList<TrayEntry> TrayEntries(const IniFile& ini)
{
    const int lastActive = ini.readInteger(kSettingsSection, QStringLiteral("LastActive"), -1);
    QList<TrayEntry> entries;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        const QString section = QString::number(profile);
        if (ini.readBool(section, QStringLiteral("ShowInTray"), false)) {
            entries.append({profile, ini.readString(section, QStringLiteral("name"), QString()),
                            profile == lastActive});
        }
    }
    return entries;
}

} // namespace quillon
