#include "ui/main/ProfileView.h"

#include "lang/LangText.h"
#include "settings/Lists.h"
#include "settings/ProfileRecord.h"

#include <QFileInfo>

namespace quillon {

namespace {

const QChar kBar = QLatin1Char('|');

QString BeforeFirstBar(const QString& list)
{
    const qsizetype bar = list.indexOf(kBar);
    return bar < 0 ? QString() : list.left(bar);
}

qsizetype ItemCount(const QString& list)
{
    return SplitList(list, kBar).size();
}

} // namespace

FirstEntries FirstEntriesOf(const ProfileRecord& profile)
{
    FirstEntries entries;
    const qsizetype colon = profile.ipList.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        entries.ip = profile.ipList.left(colon);
        const qsizetype bar = profile.ipList.indexOf(kBar, colon + 1);
        if (bar >= 0) {
            entries.mask = profile.ipList.mid(colon + 1, bar - colon - 1);
        }
    }
    entries.gateway = BeforeFirstBar(profile.gatewayList);
    entries.dnsPreferred = BeforeFirstBar(profile.dnsList);
    const QStringList dns = SplitList(profile.dnsList, kBar);
    if (dns.size() >= 2) {
        entries.dnsAlternate = dns[1];
    }
    entries.wins = BeforeFirstBar(profile.winsList);
    return entries;
}

ScriptLabelText ScriptLabelFor(const QString& before, const QString& after)
{
    const auto fileName = [](const QString& path) { return QFileInfo(path).fileName(); };
    if (!before.isEmpty() && !after.isEmpty()) {
        return {LangText(401) + QStringLiteral(" & ") + LangText(402),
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

MoreMarks MoreMarksOf(const QString& ipList, const QString& gatewayList, const QString& dnsList,
                      const QString& winsList)
{
    return {ItemCount(ipList) > 2 || ItemCount(gatewayList) > 1, ItemCount(dnsList) > 2,
            ItemCount(winsList) > 1};
}

} // namespace quillon
