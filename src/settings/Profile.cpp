#include "settings/Profile.h"

#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"
#include "settings/ProfileRecord.h"

namespace quillon {

namespace {

QList<AddressWithMask> AddressesWithMasks(const QString& storedList)
{
    QList<AddressWithMask> addresses;
    for (const QString& entry : StoredEntries(storedList)) {
        const QStringList fields = StoredFields(entry);
        AddressWithMask address{fields.value(0), std::nullopt, entry};
        if (fields.size() >= 2)
            address.mask = fields.at(1);
        addresses.append(address);
    }
    return addresses;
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
    profile.gateways = StoredEntries(record.gatewayList);
    profile.staticDnsServers = record.dnsRadio;
    profile.dnsServers = StoredEntries(record.dnsList);
    profile.winsServers = StoredEntries(record.winsList);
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
