#include "settings/GlobalSettings.h"

#include "settings/IniFile.h"

namespace quillon {

GlobalSettings ReadGlobalSettings(const IniFile& ini)
{
    const QString& s = kSettingsSection;
    const auto text = [&](const char* key, const QString& def) {
        return ini.readString(s, QLatin1String(key), def);
    };
    const auto number = [&](const char* key, int def) {
        return ini.readInteger(s, QLatin1String(key), def);
    };
    const auto flag = [&](const char* key) { return ini.readBool(s, QLatin1String(key), false); };

    GlobalSettings settings;
    settings.lastActive = text("LastActive", settings.lastActive);
    settings.language = text("Language", settings.language);
    settings.top = number("Top", settings.top);
    settings.left = number("Left", settings.left);
    settings.currentTab = number("CurrentTab", settings.currentTab);
    settings.devices = number("Devices", settings.devices);
    settings.silentMode = flag("SilentMode");
    // Absent, or not a number: the close question counts as never asked.
    const QString minimize = QStringLiteral("MinimizeNotExit");
    if (ini.readInteger(s, minimize, 0) == ini.readInteger(s, minimize, 1))
        settings.minimizeNotExit = ini.readBool(s, minimize, false);
    settings.autostart = flag("Autostart");
    settings.autostartMinimized = flag("AutostartMinimized");
    settings.aDontShow = flag("ADontShow");
    settings.aName = text("AName", {});
    settings.aDomain = text("ADomain", {});
    settings.aPass = text("APass", {});
    return settings;
}

} // namespace quillon
