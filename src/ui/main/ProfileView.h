#pragma once

#include <QString>

namespace quillon {

struct Profile;

// The first entries of a profile's lists, as the main window's rows show them: dotted texts,
// "..." for a row whose fields are all empty.
struct FirstEntries {
    QString ip, mask, gateway, dnsPreferred, dnsAlternate, wins;
};
FirstEntries FirstEntriesOf(const Profile& profile);

// The shown rows replace the first entries of the profile's lists (a list shorter than the rows
// gains entries), later entries stay; an all-empty row removes its entry so the next moves up.
void ReplaceFirstEntries(Profile& profile, const FirstEntries& shown);

// Caption and hint of the script label for the before script P and the after script Q.
struct ScriptLabelText {
    QString caption, hint;
};
ScriptLabelText ScriptLabelFor(const QString& before, const QString& after);

// Which "+" buttons show that the profile holds more entries than the window does.
struct MoreMarks {
    bool ip, dns, wins;
};
MoreMarks MoreMarksOf(const Profile& profile);

} // namespace quillon
