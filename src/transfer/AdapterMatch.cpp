#include "transfer/AdapterMatch.h"

#include "platform/AdapterConfig.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "transfer/ProfileFile.h"

namespace quillon {

namespace {

QString ComparableMac(const QString& mac)
{
    return mac.trimmed().toUpper().replace(QLatin1Char('-'), QLatin1Char(':'));
}

} // namespace

std::optional<qsizetype> MatchingAdapter(const QList<DiscoveredAdapter>& adapters,
                                         const AdapterConfigService& service,
                                         const PortableAdapter& wanted)
{
    const QString mac = ComparableMac(wanted.macAddress);
    for (qsizetype i = 0; !mac.isEmpty() && i < adapters.size(); ++i) {
        if (ComparableMac(adapters.at(i).entry.macAddress) == mac)
            return i;
    }
    for (qsizetype i = 0; !wanted.name.isEmpty() && i < adapters.size(); ++i) {
        if (service.ConnectionName(adapters.at(i).entry.settingId)
                .compare(wanted.name, Qt::CaseInsensitive)
            == 0)
            return i;
    }
    return std::nullopt;
}

QString StoredEntryFor(IniFile& settings, const DiscoveredAdapter& adapter)
{
    QList<AdapterEntry> table = ReadAdapterTable(settings);
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).settingId == adapter.entry.settingId)
            return QString::number(i);
    }
    table.append(adapter.entry);
    WriteAdapterTable(settings, table);
    return QString::number(table.size() - 1);
}

} // namespace quillon
