#pragma once

#include <QString>

namespace quillon {

// Full path of settings.ini: $QUILLON_SETTINGS when set; else beside the executable when a
// settings.ini stands there or that folder is writable; else $XDG_CONFIG_HOME/Quillon/settings.ini.
QString SettingsPath();
// The same rules for a program in `executableFolder`, $QUILLON_SETTINGS aside.
QString SettingsPathFor(const QString& executableFolder);

// The folder that holds settings.ini, with a trailing "/". Relative script paths and the help
// folder are relative to it.
QString SettingsFolder();

} // namespace quillon
