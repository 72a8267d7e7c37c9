#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace quillon {

class IniFile;

// Converts the one-octet-per-key form of an older file, section "1" only, into the list keys.
void MigrateLegacyKeys(IniFile& ini);

// "Quillon " LF CR followed by the name of the profile named by LastActive (" " when unnamed).
QString TrayHintText(const IniFile& ini);

// Top/Left (200 each when absent); a value beyond the screen size minus 200 becomes 200.
QPoint PlaceMainWindow(const IniFile& ini, const QSize& screen);

// Steps of the start-up reading that create what is missing: "ProCats" key "1" (text 326 in the
// current language) and the profile sections "0".."5" with ShowInTray=1 and name "SET<n>".
void CreateMissingSections(IniFile& ini);

} // namespace quillon
