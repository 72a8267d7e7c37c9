#pragma once

#include "settings/SettingsKeys.h"

#include <QString>
#include <optional>

namespace quillon {

class IniFile;

// Section "Settings" as one record, every member read with the default of the key table.
struct GlobalSettings {
    QString lastActive; // as text; the tray menu reads it as an integer
    QString language;
    int top = 0;
    int left = 0;
    int currentTab = 0;
    int devices = 0;
    bool silentMode = false;
    std::optional<bool> minimizeNotExit; // absent: the close question was never asked
    bool autostart = false;
    bool autostartMinimized = false;
    bool aDontShow = false;
    QString aName; // enciphered, as stored
    QString aDomain; // enciphered, as stored
    QString aPass; // enciphered, as stored
};

GlobalSettings ReadGlobalSettings(const IniFile& ini);

} // namespace quillon
