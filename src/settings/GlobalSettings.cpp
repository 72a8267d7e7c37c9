/*
 * Gathers the program-wide settings into one struct, fetching each value by its key through the
 * typed readers. The close question alone needs a test first, because for it an absent value must
 * stay distinct from a stored one.
 */
#include "settings/GlobalSettings.h"

#include "settings/IniFile.h"

namespace quillon {

GlobalSettings ReadGlobalSettings(const IniFile& ini)
{
    using enum SettingKey;
    GlobalSettings settings;
    settings.lastActive = ReadTextSetting(ini, LastActive);
    settings.language = ReadTextSetting(ini, Language);
    settings.top = ReadIntegerSetting(ini, Top);
    settings.left = ReadIntegerSetting(ini, Left);
    settings.currentTab = ReadIntegerSetting(ini, CurrentTab);
    settings.devices = ReadIntegerSetting(ini, Devices);
    settings.silentMode = ReadBoolSetting(ini, SilentMode);
    // Absent, or not a number: the close question counts as never asked.
    const QString minimize = SettingName(MinimizeNotExit);
    // Two reads with different fallbacks show whether a number is stored: a stored 5 gives 5 and
    // 5, a missing one gives 0 and 1, and then the member keeps its initial value.
    if (ini.readInteger(kSettingsSection, minimize, 0)
        == ini.readInteger(kSettingsSection, minimize, 1))
        settings.minimizeNotExit = ReadBoolSetting(ini, MinimizeNotExit);
    settings.autostart = ReadBoolSetting(ini, Autostart);
    settings.autostartMinimized = ReadBoolSetting(ini, AutostartMinimized);
    settings.aDontShow = ReadBoolSetting(ini, ADontShow);
    // The account texts are copied as stored, still enciphered.
    settings.aName = ReadTextSetting(ini, AName);
    settings.aDomain = ReadTextSetting(ini, ADomain);
    settings.aPass = ReadTextSetting(ini, APass);
    return settings;
}

} // namespace quillon
