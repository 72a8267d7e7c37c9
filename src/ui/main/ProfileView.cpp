/*
 * Converts between a profile's lists and the single rows the window shows, and derives the script
 * label and "+" marks. FirstEntriesOf reads the leading entries; ReplaceFirstEntries writes edited
 * rows back over them and leaves later ones alone.
 */
#include "ui/main/ProfileView.h"

#include "lang/LangText.h"
#include "settings/Profile.h"

#include <QFileInfo>

namespace quillon {

namespace {

const QString kEmptyRow = QStringLiteral("...");

// The first entries of `list` replaced by `rows`, the list grown to hold them.
template<typename Entry> void ReplaceLeading(QList<Entry>& list, const QList<Entry>& rows)
{
    // Growing first keeps the indexing below in range, even for an empty list.
    while (list.size() < rows.size())
        list.append(Entry());
    for (qsizetype i = 0; i < rows.size(); ++i)
        list[i] = rows[i];
}

void ReplaceFirst(QStringList& list, const QString& row)
{
    ReplaceLeading(list, {row});
    if (row == kEmptyRow)
        list.removeFirst();
}

} // namespace

FirstEntries FirstEntriesOf(const Profile& profile)
{
    FirstEntries entries;
    // An address without a mask leaves both fields empty; the other lists yield an empty string
    // where an entry is absent.
    if (!profile.addresses.isEmpty() && profile.addresses[0].mask) {
        entries.ip = profile.addresses[0].address;
        entries.mask = *profile.addresses[0].mask;
    }
    entries.gateway = profile.gateways.value(0);
    entries.dnsPreferred = profile.dnsServers.value(0);
    entries.dnsAlternate = profile.dnsServers.value(1);
    entries.wins = profile.winsServers.value(0);
    return entries;
}

void ReplaceFirstEntries(Profile& profile, const FirstEntries& shown)
{
    ReplaceLeading(profile.addresses, {AddressWithMask{shown.ip, shown.mask, QString()}});
    // Both fields must be "..." for removal; a half-filled row stays as an entry.
    if (shown.ip == kEmptyRow && shown.mask == kEmptyRow)
        profile.addresses.removeFirst();
    ReplaceFirst(profile.gateways, shown.gateway);
    ReplaceLeading(profile.dnsServers, {shown.dnsPreferred, shown.dnsAlternate});
    // The alternate goes first, while it is still at index 1. With both rows "..." over A, B, C,
    // the list ends as C; removing the preferred one first would shift C to index 1 and drop it.
    if (shown.dnsAlternate == kEmptyRow)
        profile.dnsServers.removeAt(1);
    if (shown.dnsPreferred == kEmptyRow)
        profile.dnsServers.removeFirst();
    ReplaceFirst(profile.winsServers, shown.wins);
}

ScriptLabelText ScriptLabelFor(const QString& before, const QString& after)
{
    const auto fileName = [](const QString& path) { return QFileInfo(path).fileName(); };
    // With both scripts set the caption names the two phases and the hint holds both paths; a
    // single script shows its file name, with the full path as hint.
    if (!before.isEmpty() && !after.isEmpty()) {
        return {LangText(Text::Before) + QStringLiteral(" & ") + LangText(Text::After),
                before + QStringLiteral("\n\r") + after};
    }
    if (!after.isEmpty()) {
        return {fileName(after), after};
    }
    if (!before.isEmpty()) {
        return {fileName(before), before};
    }
    return {};
}

MoreMarks MoreMarksOf(const Profile& profile)
{
    // The first mark also covers gateways, so a second gateway sets it by itself.
    return {profile.addresses.size() > 2 || profile.gateways.size() > 1,
            profile.dnsServers.size() > 2, profile.winsServers.size() > 1};
}

} // namespace quillon
