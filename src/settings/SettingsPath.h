#pragma once

#include <QString>

namespace quillon {

// Full path of settings.ini: $QUILLON_SETTINGS when set; else SettingsPathFor the folder of the
// running executable.
QString SettingsPath();

// Where a program in `executableFolder` keeps settings.ini, $QUILLON_SETTINGS aside:
// - beside the program when a settings.ini already stands there;
// - beside the program when it is not installed (a build tree, a portable folder) and may write
//   that folder;
// - else $XDG_CONFIG_HOME/Quillon/settings.ini (%APPDATA%\Quillon\settings.ini on Windows).
QString SettingsPathFor(const QString& executableFolder);

// An installed program: its folder is the bin folder of this build's installation, or a system
// program folder (/usr/bin, /usr/local/bin, ...), or it sits in an installation's layout, with
// ../share/quillon beside it. Such a folder is the system's, not the user's, even where the user
// may write it (root).
bool IsInstalledProgramFolder(const QString& executableFolder);

// The folder that holds settings.ini, with a trailing "/". Relative script paths and the help
// folder are relative to it.
QString SettingsFolder();

} // namespace quillon
