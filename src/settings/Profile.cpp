#include "settings/Profile.h"

#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "settings/Lists.h"
#include "settings/ProfileRecord.h"

namespace quillon {

namespace {

constexpr QChar kEntrySeparator = QLatin1Char('|');
constexpr QChar kFieldSeparator = QLatin1Char(':');

QStringList Entries(const QString& storedList)
{
    return SplitList(storedList, kEntrySeparator);
}

QList<AddressWithMask> AddressesWithMasks(const QString& storedList)
{
    QList<AddressWithMask> addresses;
    for (const QString& entry : Entries(storedList)) {
        const QStringList fields = SplitList(entry, kFieldSeparator);
        AddressWithMask address{fields.value(0), std::nullopt, entry};
        if (fields.size() >= 2)
            address.mask = fields.at(1);
        addresses.append(address);
    }
    return addresses;
}

QString ListKey(AddressList list)
{
    switch (list) {
    case AddressList::IP:
        return QStringLiteral("IPList");
    case AddressList::Gateway:
        return QStringLiteral("GatewayList");
    case AddressList::DNS:
        return QStringLiteral("DNSList");
    case AddressList::WINS:
        break;
    }
    return QStringLiteral("WINSList");
}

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
QString StoredField(const QString& field)
{
    if (!NeedsQuotes(field) || IsQuotedForm(field))
        return field;
    return kQuote + QString(field).replace(kQuote, QStringLiteral("\"\"")) + kQuote;
}

const QString kBeforePathKey = QStringLiteral("ScriptPath");
const QString kAfterPathKey = QStringLiteral("ScriptPath2");
const QString kBeforePauseKey = QStringLiteral("ScriptDelayBefore");
const QString kAfterPauseKey = QStringLiteral("ScriptDelayAfter");

} // namespace

Profile LoadProfile(const IniFile& ini, const QString& section, ProfileReader reader)
{
    const ProfileRecord record = ReadProfile(ini, section, reader);
    Profile profile;
    profile.name = record.name;
    profile.deviceId = record.deviceId;
    profile.groups = {record.chkIP,        record.chkDNS,       record.chkComputername,
                      record.chkWorkgroup, record.chkDNSDomain, record.chkWINS,
                      record.chkPrinter,   record.chkScript};
    profile.staticAddresses = record.ipRadio;
    profile.addresses = AddressesWithMasks(record.ipList);
    profile.gateways = Entries(record.gatewayList);
    profile.staticDnsServers = record.dnsRadio;
    profile.dnsServers = Entries(record.dnsList);
    profile.winsServers = Entries(record.winsList);
    profile.computerName = record.computerName;
    profile.workgroup = record.workgroup;
    profile.dnsDomain = record.dnsDomain;
    profile.printerName = record.printerName;
    profile.scripts = {{record.scriptPath, record.scriptDelayBefore},
                       {record.scriptPath2, record.scriptDelayAfter}};
    profile.showInTray = record.showInTray;
    return profile;
}

AdapterEntry ReadProfileAdapter(const IniFile& ini, const Profile& profile)
{
    return ReadAdapterEntry(ini, AdapterSection(profile.deviceId));
}

QList<QStringList> ReadAddressList(const IniFile& ini, const QString& section, AddressList list)
{
    QList<QStringList> entries;
    for (const QString& entry : Entries(ini.readString(section, ListKey(list), QString())))
        entries.append(SplitList(entry, kFieldSeparator));
    return entries;
}

void WriteAddressList(IniFile& ini, const QString& section, AddressList list,
                      const QList<QStringList>& entries)
{
    QStringList stored;
    for (const QStringList& fields : entries) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(StoredField(field));
        stored.append(quoted.join(kFieldSeparator));
    }
    ini.writeString(section, ListKey(list), JoinList(stored, kEntrySeparator));
}

ProfileScripts ReadProfileScripts(const IniFile& ini, const QString& section)
{
    return {{ini.readString(section, kBeforePathKey, QString()),
             ini.readInteger(section, kBeforePauseKey, 0)},
            {ini.readString(section, kAfterPathKey, QString()),
             ini.readInteger(section, kAfterPauseKey, 0)}};
}

void WriteProfileScripts(IniFile& ini, const QString& section, const ProfileScripts& scripts)
{
    IniBatch batch(ini);
    ini.writeString(section, kBeforePathKey, scripts.before.path);
    ini.writeString(section, kAfterPathKey, scripts.after.path);
    ini.writeInteger(section, kBeforePauseKey, scripts.before.pauseSeconds);
    ini.writeInteger(section, kAfterPauseKey, scripts.after.pauseSeconds);
    batch.commit();
}

} // namespace quillon
