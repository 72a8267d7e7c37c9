#include "settings/Profile.h"

#include "settings/AdapterEntry.h"
#include "settings/AddressLists.h"
#include "settings/IniFile.h"

namespace quillon {

namespace {

// The defaults in which the two readers differ, beside the boxes of the group table; every other
// default is the same for both.
struct ReaderDefaults {
    bool staticAddresses, staticDnsServers;
};

constexpr ReaderDefaults kEditorDefaults{true, true};
constexpr ReaderDefaults kActivationDefaults{false, false};

// The profile key of a group, by its place among the group's keys.
QString GroupKey(ResultRow row, std::size_t place = 0)
{
    return QLatin1String(GroupRowOf(row).valueKeys[place]);
}

QString TickKey(ResultRow row)
{
    return QLatin1String(GroupRowOf(row).tickKey);
}

// The boxes in the order WriteProfile writes them; the proxy's box goes with its keys.
constexpr ResultRow kTickWriteOrder[] = {
    ResultRow::IP,        ResultRow::DNS,  ResultRow::Computername, ResultRow::Workgroup,
    ResultRow::DNSDomain, ResultRow::WINS, ResultRow::Script,       ResultRow::Printer};

const QString kNameKey = QStringLiteral("name");
const QString kDeviceKey = QStringLiteral("DeviceID");
const QString kShowInTrayKey = QStringLiteral("ShowInTray");
const QString kBeforePathKey = GroupKey(ResultRow::Script, 0);
const QString kBeforePauseKey = GroupKey(ResultRow::Script, 1);
const QString kAfterPathKey = GroupKey(ResultRow::Script, 2);
const QString kAfterPauseKey = GroupKey(ResultRow::Script, 3);

// The stored names of the IPv6 methods, in the order of Ipv6Method.
const QString kIpv6MethodNames[] = {QStringLiteral("auto"), QStringLiteral("manual"),
                                    QStringLiteral("off")};

std::optional<Ipv6Method> Ipv6MethodNamed(const QString& name)
{
    for (std::size_t i = 0; i < std::size(kIpv6MethodNames); ++i) {
        if (name.compare(kIpv6MethodNames[i], Qt::CaseInsensitive) == 0)
            return static_cast<Ipv6Method>(i);
    }
    return std::nullopt;
}

Ipv6Settings ReadIpv6(const IniFile& ini, const QString& section)
{
    const auto text = [&](std::size_t place) {
        return ini.readString(section, GroupKey(ResultRow::IPv6, place), {});
    };
    Ipv6Settings ipv6;
    const QString method = text(1).trimmed();
    ipv6.method = method.isEmpty() ? Ipv6Method::Automatic : Ipv6MethodNamed(method);
    ipv6.addresses = StoredEntries(text(0));
    ipv6.gateway = text(2).trimmed();
    ipv6.gatewayMetric = ini.readInteger(section, GroupKey(ResultRow::IPv6, 3), 0);
    ipv6.dnsServers = StoredEntries(text(4));
    return ipv6;
}

void WriteIpv6(IniFile& ini, const QString& section, bool ticked, const Ipv6Settings& ipv6)
{
    const auto writeText = [&](std::size_t place, const QString& value) {
        ini.writeString(section, GroupKey(ResultRow::IPv6, place), value);
    };
    ini.writeBool(section, TickKey(ResultRow::IPv6), ticked);
    // A method this version does not know stays as stored.
    if (ipv6.method)
        writeText(1, Ipv6MethodName(*ipv6.method));
    writeText(0, StoredValue(ipv6.addresses));
    writeText(2, ipv6.gateway);
    ini.writeInteger(section, GroupKey(ResultRow::IPv6, 3), ipv6.gatewayMetric);
    writeText(4, StoredValue(ipv6.dnsServers));
}

bool SectionHasIpv6(const IniFile& ini, const QString& section)
{
    const QStringList keys = ini.sectionKeys(section);
    const auto has = [&](const QString& key) { return keys.contains(key, Qt::CaseInsensitive); };
    if (has(TickKey(ResultRow::IPv6)))
        return true;
    for (const char* key : GroupRowOf(ResultRow::IPv6).valueKeys) {
        if (key && has(QLatin1String(key)))
            return true;
    }
    return false;
}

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
    const auto text = [&](ResultRow row) { return ini.readString(section, GroupKey(row), {}); };
    const auto flag = [&](const QString& key, bool def) { return ini.readBool(section, key, def); };

    Profile profile;
    profile.name = ReadProfileName(ini, section);
    profile.deviceId = editor ? QString::number(ini.readInteger(section, kDeviceKey, -1))
                              : ini.readString(section, kDeviceKey, {});
    for (const ProfileGroupRow& group : kProfileGroupRows) {
        if (group.tick)
            profile.groups.*group.tick =
                flag(QLatin1String(group.tickKey), editor && group.tickedInTheEditor);
    }
    profile.staticAddresses = flag(GroupKey(ResultRow::IP, 1), defaults.staticAddresses);
    profile.addresses = AddressesWithMasks(text(ResultRow::IP));
    profile.gateways = StoredEntries(text(ResultRow::Gateway));
    profile.staticDnsServers = flag(GroupKey(ResultRow::DNS, 1), defaults.staticDnsServers);
    profile.dnsServers = StoredEntries(text(ResultRow::DNS));
    profile.winsServers = StoredEntries(text(ResultRow::WINS));
    profile.computerName = text(ResultRow::Computername);
    profile.workgroup = text(ResultRow::Workgroup);
    profile.dnsDomain = text(ResultRow::DNSDomain);
    profile.printerName = text(ResultRow::Printer);
    profile.ipv6 = ReadIpv6(ini, section);
    profile.scripts = ReadProfileScripts(ini, section);
    profile.proxy.mode = ini.readInteger(section, GroupKey(ResultRow::Proxy, 0), 0);
    profile.proxy.servers = ini.readString(section, GroupKey(ResultRow::Proxy, 1), {});
    profile.proxy.directHosts = ini.readString(section, GroupKey(ResultRow::Proxy, 2), {});
    profile.proxy.autoConfigUrl = ini.readString(section, GroupKey(ResultRow::Proxy, 3), {});
    if (editor)
        profile.showInTray = ReadShowInTray(ini, section);
    return profile;
}

void WriteProfile(IniFile& ini, const QString& section, const Profile& profile)
{
    IniBatch batch(ini);
    const auto writeText = [&](ResultRow row, const QString& value) {
        ini.writeString(section, GroupKey(row), value);
    };
    WriteProfileName(ini, section, profile.name);
    ini.writeInteger(section, kDeviceKey, profile.deviceId.toInt());
    writeText(ResultRow::IP, StoredAddresses(profile.addresses));
    writeText(ResultRow::Gateway, StoredValue(profile.gateways));
    writeText(ResultRow::DNS, StoredValue(profile.dnsServers));
    writeText(ResultRow::WINS, StoredValue(profile.winsServers));
    ini.writeBool(section, GroupKey(ResultRow::IP, 1), profile.staticAddresses);
    ini.writeBool(section, GroupKey(ResultRow::DNS, 1), profile.staticDnsServers);
    for (const ResultRow row : kTickWriteOrder)
        ini.writeBool(section, TickKey(row), profile.groups.*GroupRowOf(row).tick);
    writeText(ResultRow::Computername, profile.computerName);
    writeText(ResultRow::Workgroup, profile.workgroup);
    writeText(ResultRow::DNSDomain, profile.dnsDomain);
    writeText(ResultRow::Printer, profile.printerName);
    // A profile that never had a proxy keeps a section without its keys.
    if (profile.groups.proxy || profile.proxy != ProfileProxy{}
        || ini.valueExists(section, TickKey(ResultRow::Proxy))
        || ini.valueExists(section, GroupKey(ResultRow::Proxy))) {
        ini.writeBool(section, TickKey(ResultRow::Proxy), profile.groups.proxy);
        ini.writeInteger(section, GroupKey(ResultRow::Proxy, 0), profile.proxy.mode);
        ini.writeString(section, GroupKey(ResultRow::Proxy, 1), profile.proxy.servers);
        ini.writeString(section, GroupKey(ResultRow::Proxy, 2), profile.proxy.directHosts);
        ini.writeString(section, GroupKey(ResultRow::Proxy, 3), profile.proxy.autoConfigUrl);
    }
    if (profile.groups.ipv6 || profile.ipv6 != Ipv6Settings{} || SectionHasIpv6(ini, section))
        WriteIpv6(ini, section, profile.groups.ipv6, profile.ipv6);
    batch.commit();
}

QString Ipv6MethodName(Ipv6Method method)
{
    return kIpv6MethodNames[static_cast<std::size_t>(method)];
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
