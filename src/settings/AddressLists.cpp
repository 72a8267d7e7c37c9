#include "settings/AddressLists.h"

#include "groups/ProfileGroupTable.h"
#include "settings/IniFile.h"
#include "settings/Lists.h"

namespace quillon {

namespace {

constexpr QChar kEntrySeparator = QLatin1Char('|');
constexpr QChar kFieldSeparator = QLatin1Char(':');

const QChar kQuote = QLatin1Char('"');

bool NeedsQuotes(const QString& field)
{
    for (QChar c : field) {
        if (c == QLatin1Char(' ') || c == kQuote || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool IsQuotedForm(const QString& field)
{
    if (field.size() < 2 || !field.startsWith(kQuote) || !field.endsWith(kQuote))
        return false;
    const QString inner = field.mid(1, field.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != kQuote)
            continue;
        if (i + 1 >= inner.size() || inner.at(i + 1) != kQuote)
            return false;
        ++i;
    }
    return true;
}

// A field in double quotes, inner quotes doubled, when it holds a blank, a control character, a
// double quote or a colon. Reading does not remove the quotes, so a field that already stands in
// that quoted form is written as it is and does not gain another layer on every write.
QString QuotedWhereNeeded(const QString& field)
{
    if (!NeedsQuotes(field) || IsQuotedForm(field))
        return field;
    return kQuote + QString(field).replace(kQuote, QStringLiteral("\"\"")) + kQuote;
}

QString Ipv6ListKey(Ipv6List list)
{
    const auto& keys = GroupRowOf(ResultRow::IPv6).valueKeys;
    return QLatin1String(list == Ipv6List::Addresses ? keys[0] : keys[4]);
}

} // namespace

QStringList StoredEntries(const QString& value)
{
    return SplitList(value, kEntrySeparator);
}

QStringList StoredFields(const QString& entry)
{
    return SplitList(entry, kFieldSeparator);
}

QString StoredValue(const QStringList& entries)
{
    return JoinList(entries, kEntrySeparator);
}

QString StoredEntry(const QStringList& fields)
{
    return fields.join(kFieldSeparator);
}

QString AddressListKey(AddressList list)
{
    switch (list) {
    case AddressList::IP:
        return QLatin1String(GroupRowOf(ResultRow::IP).valueKeys[0]);
    case AddressList::Gateway:
        return QLatin1String(GroupRowOf(ResultRow::Gateway).valueKeys[0]);
    case AddressList::DNS:
        return QLatin1String(GroupRowOf(ResultRow::DNS).valueKeys[0]);
    case AddressList::WINS:
        break;
    }
    return QLatin1String(GroupRowOf(ResultRow::WINS).valueKeys[0]);
}

QList<QStringList> ReadAddressList(const IniFile& ini, const QString& section, AddressList list)
{
    QList<QStringList> entries;
    for (const QString& entry :
         StoredEntries(ini.readString(section, AddressListKey(list), QString())))
        entries.append(StoredFields(entry));
    return entries;
}

void WriteAddressList(IniFile& ini, const QString& section, AddressList list,
                      const QList<QStringList>& entries)
{
    QStringList stored;
    for (const QStringList& fields : entries) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(QuotedWhereNeeded(field));
        stored.append(StoredEntry(quoted));
    }
    ini.writeString(section, AddressListKey(list), StoredValue(stored));
}

QStringList ReadIpv6List(const IniFile& ini, const QString& section, Ipv6List list)
{
    return StoredEntries(ini.readString(section, Ipv6ListKey(list), QString()));
}

void WriteIpv6List(IniFile& ini, const QString& section, Ipv6List list, const QStringList& entries)
{
    const QString key = Ipv6ListKey(list);
    if (entries.isEmpty() && !ini.valueExists(section, key))
        return;
    ini.writeString(section, key, StoredValue(entries));
}

} // namespace quillon
