/*
 * Translates between a section of the settings file and a Profile. LoadProfile() reads key by key,
 * with some defaults depending on the reader, and splits the stored lists into entries;
 * WriteProfile() joins them again. Functions that write several keys open an IniBatch, so the file
 * is replaced once and a failure leaves none of their keys half done. As nested batches join the
 * outermost, they can also be called inside a larger batch.
 */
#include "settings/Profile.h"

#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"

namespace quillon {

namespace {

// The defaults in which the two readers differ; every other default is the same for both.
struct ReaderDefaults {
    // The first two stand in for absent IPradio and DNSradio keys, the last two for chkIP and
    // chkDNS.
    bool staticAddresses, staticDnsServers, addresses, dnsServers;
};

constexpr ReaderDefaults kEditorDefaults{true, true, true, true};
constexpr ReaderDefaults kActivationDefaults{false, false, false, false};

const QString kNameKey = QStringLiteral("name");
const QString kDeviceKey = QStringLiteral("DeviceID");
const QString kShowInTrayKey = QStringLiteral("ShowInTray");
const QString kBeforePathKey = QStringLiteral("ScriptPath");
const QString kAfterPathKey = QStringLiteral("ScriptPath2");
const QString kBeforePauseKey = QStringLiteral("ScriptDelayBefore");
const QString kAfterPauseKey = QStringLiteral("ScriptDelayAfter");

QList<AddressWithMask> AddressesWithMasks(const QString& storedList)
{
    QList<AddressWithMask> addresses;
    for (const QString& entry : StoredEntries(storedList)) {
        const QStringList fields = StoredFields(entry);
        // value(0) gives an empty address when the entry has no fields, where at(0) would be out
        // of range. The mask stays unset unless there is a second field, and the whole entry is
        // kept for StoredAddress().
        AddressWithMask address{fields.value(0), std::nullopt, entry};
        if (fields.size() >= 2)
            address.mask = fields.at(1);
        addresses.append(address);
    }
    return addresses;
}

QString StoredAddress(const AddressWithMask& address)
{
    // The stored entry is split again to see whether the address or mask was edited since it was
    // read. With fields A, M and X, an unchanged A and M return the entry with X still in it;
    // changing M to N stores just A and N.
    const QStringList read = StoredFields(address.asStored);
    const std::optional<QString> readMask =
        read.size() >= 2 ? std::optional<QString>(read.at(1)) : std::nullopt;
    if (!address.asStored.isEmpty() && read.value(0) == address.address && readMask == address.mask)
        return address.asStored;
    QStringList fields{address.address};
    if (address.mask)
        fields.append(*address.mask);
    return StoredEntry(fields);
}

QString StoredAddresses(const QList<AddressWithMask>& addresses)
{
    QStringList entries;
    for (const AddressWithMask& address : addresses)
        entries.append(StoredAddress(address));
    return StoredValue(entries);
}

void CopySection(IniFile& ini, const QString& from, const QString& to)
{
    IniBatch batch(ini);
    // The key list is a copy of its own, so writing does not disturb the loop, even if both
    // sections are the same. Values pass through readString() and arrive as it returns them,
    // without surrounding blanks and at most 2047 characters long. A source without keys writes
    // nothing.
    for (const QString& key : ini.sectionKeys(from))
        ini.writeString(to, key, ini.readString(from, key, {}));
    batch.commit();
}

} // namespace

Profile LoadProfile(const IniFile& ini, const QString& section, ProfileReader reader)
{
    const bool editor = reader == ProfileReader::Editor;
    const ReaderDefaults& defaults = editor ? kEditorDefaults : kActivationDefaults;
    const auto text = [&](const char* key) {
        return ini.readString(section, QLatin1String(key), {});
    };
    const auto flag = [&](const char* key, bool def) {
        return ini.readBool(section, QLatin1String(key), def);
    };

    Profile profile;
    profile.name = ReadProfileName(ini, section);
    // The editor's way normalises the number: "07" becomes "7", "$10" becomes "16", and an absent
    // or unreadable value becomes "-1". The activation keeps the text as stored, so "07" stays
    // "07".
    profile.deviceId = editor ? QString::number(ini.readInteger(section, kDeviceKey, -1))
                              : ini.readString(section, kDeviceKey, {});
    // The values fill ProfileGroups by position and are all bool, so they must follow the order of
    // its fields; a swapped pair would still compile.
    profile.groups = {flag("chkIP", defaults.addresses), flag("chkDNS", defaults.dnsServers),
                      flag("chkComputername", false),    flag("chkWorkgroup", false),
                      flag("chkDNSDomain", false),       flag("chkWINS", false),
                      flag("chkPrinter", false),         flag("chkScript", false)};
    profile.staticAddresses = flag("IPradio", defaults.staticAddresses);
    // The lists are read whatever the flags say, so a group that is switched off still carries its
    // entries.
    profile.addresses = AddressesWithMasks(text("IPList"));
    profile.gateways = StoredEntries(text("GatewayList"));
    profile.staticDnsServers = flag("DNSradio", defaults.staticDnsServers);
    profile.dnsServers = StoredEntries(text("DNSList"));
    profile.winsServers = StoredEntries(text("WINSList"));
    profile.computerName = text("Computername");
    profile.workgroup = text("Workgroup");
    profile.dnsDomain = text("DNSDomain");
    profile.printerName = text("PrinterName");
    profile.scripts = ReadProfileScripts(ini, section);
    if (editor)
        profile.showInTray = ReadShowInTray(ini, section);
    return profile;
}

void WriteProfile(IniFile& ini, const QString& section, const Profile& profile)
{
    IniBatch batch(ini);
    const auto writeText = [&](const char* key, const QString& value) {
        ini.writeString(section, QLatin1String(key), value);
    };
    const auto writeFlag = [&](const char* key, bool value) {
        ini.writeBool(section, QLatin1String(key), value);
    };
    WriteProfileName(ini, section, profile.name);
    // Expects deviceId in the editor's form, where every value, "-1" included, survives the round
    // trip. toInt() gives 0 for text that is not a number, such as the empty id of an activation
    // profile.
    ini.writeInteger(section, kDeviceKey, profile.deviceId.toInt());
    writeText("IPList", StoredAddresses(profile.addresses));
    writeText("GatewayList", StoredValue(profile.gateways));
    writeText("DNSList", StoredValue(profile.dnsServers));
    writeText("WINSList", StoredValue(profile.winsServers));
    writeFlag("IPradio", profile.staticAddresses);
    writeFlag("DNSradio", profile.staticDnsServers);
    writeFlag("chkIP", profile.groups.addresses);
    writeFlag("chkDNS", profile.groups.dnsServers);
    writeFlag("chkComputername", profile.groups.computerName);
    writeFlag("chkWorkgroup", profile.groups.workgroup);
    writeFlag("chkDNSDomain", profile.groups.dnsDomain);
    writeFlag("chkWINS", profile.groups.winsServers);
    writeFlag("chkScript", profile.groups.scripts);
    writeFlag("chkPrinter", profile.groups.printer);
    // LoadProfile() spells this key "Computername"; both reach the same key because names compare
    // without regard to case.
    writeText("ComputerName", profile.computerName);
    writeText("Workgroup", profile.workgroup);
    writeText("DNSDomain", profile.dnsDomain);
    writeText("PrinterName", profile.printerName);
    // The writes above changed only memory. The file is replaced here, and here IniWriteError can
    // arise, unless an outer batch is open and leaves both to its own commit().
    batch.commit();
}

QString ReadProfileName(const IniFile& ini, const QString& section)
{
    return ini.readString(section, kNameKey, {});
}

void WriteProfileName(IniFile& ini, const QString& section, const QString& name)
{
    ini.writeString(section, kNameKey, name);
}

bool ReadShowInTray(const IniFile& ini, const QString& section)
{
    return ini.readBool(section, kShowInTrayKey, false);
}

void WriteShowInTray(IniFile& ini, const QString& section, bool shown)
{
    ini.writeBool(section, kShowInTrayKey, shown);
}

void SaveFavorite(IniFile& ini, const QString& profileSection)
{
    CopySection(ini, profileSection, kFavoriteSection);
}

void LoadFavorite(IniFile& ini, const QString& profileSection)
{
    // The name and ShowInTray are copied like any other key, so they replace the profile's own
    // when "Fav" holds them.
    CopySection(ini, kFavoriteSection, profileSection);
}

AdapterEntry ReadProfileAdapter(const IniFile& ini, const Profile& profile)
{
    // The section follows the form of deviceId: when DeviceID is absent, an editor profile looks
    // up "Device-1" and an activation profile "Device".
    return ReadAdapterEntry(ini, AdapterSection(profile.deviceId));
}

ProfileScripts ReadProfileScripts(const IniFile& ini, const QString& section)
{
    // Filled by position: the before script first, each path ahead of its pause. Absent keys give
    // an empty path and no pause.
    return {{ini.readString(section, kBeforePathKey, QString()),
             ini.readInteger(section, kBeforePauseKey, 0)},
            {ini.readString(section, kAfterPathKey, QString()),
             ini.readInteger(section, kAfterPauseKey, 0)}};
}

void WriteProfileScripts(IniFile& ini, const QString& section, const ProfileScripts& scripts)
{
    // Keeps paths and pauses together: a failed commit() leaves all four keys as they were.
    IniBatch batch(ini);
    ini.writeString(section, kBeforePathKey, scripts.before.path);
    ini.writeString(section, kAfterPathKey, scripts.after.path);
    ini.writeInteger(section, kBeforePauseKey, scripts.before.pauseSeconds);
    ini.writeInteger(section, kAfterPauseKey, scripts.after.pauseSeconds);
    batch.commit();
}

void ForgetProfileScripts(IniFile& ini, const QString& section)
{
    // Deleting an absent key is no change, so a section without either path leaves the file
    // untouched.
    IniBatch batch(ini);
    ini.deleteKey(section, kBeforePathKey);
    ini.deleteKey(section, kAfterPathKey);
    batch.commit();
}

} // namespace quillon
