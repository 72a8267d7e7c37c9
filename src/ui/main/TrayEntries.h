#pragma once

#include <QList>
#include <QString>

namespace quillon {

class IniFile;

// A profile listed in the tray menu.
struct TrayEntry {
    int profile;
    QString name;
    bool lastActive;
};

// The profiles 0 to 5 whose ShowInTray is set, in order; the one named by LastActive is marked.
QList<TrayEntry> TrayEntries(const IniFile& ini);

} // namespace quillon
