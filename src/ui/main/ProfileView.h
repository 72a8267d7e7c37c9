#pragma once

#include <QString>

namespace quillon {

struct ProfileRecord;

// The first entries of a profile's lists, as the main window's rows show them.
struct FirstEntries {
    QString ip, mask, gateway, dnsPreferred, dnsAlternate, wins;
};
FirstEntries FirstEntriesOf(const ProfileRecord& profile);

// Caption and hint of the script label for the before script P and the after script Q.
struct ScriptLabelText {
    QString caption, hint;
};
ScriptLabelText ScriptLabelFor(const QString& before, const QString& after);

// Which "+" buttons show that the profile holds more entries than the window does.
struct MoreMarks {
    bool ip, dns, wins;
};
MoreMarks MoreMarksOf(const QString& ipList, const QString& gatewayList, const QString& dnsList,
                      const QString& winsList);

} // namespace quillon
