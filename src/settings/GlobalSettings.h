#pragma once

#include <QString>
#include <optional>

namespace quillon {

class IniFile;

inline const QString kSettingsSection = QStringLiteral("Settings");

// Section "Settings". Readers that need another default for a key read it themselves.
struct GlobalSettings {
    QString lastActive = QStringLiteral("0"); // as text; the tray menu reads it as an integer
    QString language = QStringLiteral("en");
    int top = 200;
    int left = 200;
    int currentTab = 1;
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
