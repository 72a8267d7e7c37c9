/*
 * Turns listed profiles and their comparison with the machine into the JSON objects of the list,
 * show and check commands. All three start from the same identity fields and add the adapter, the
 * full groups or the comparison result. A profile without a readable file has just its identity
 * and an error in the list and show objects, while the check object requires the file.
 */
#include "cli/ProfileJson.h"

#include <QJsonArray>

namespace quillon {

namespace {

// An object has either "name" or "error", never both, so a reader can tell a broken file by the
// key. "source" appears for provided profiles alone.
QJsonObject Identity(const ListedProfile& profile)
{
    QJsonObject object{{QStringLiteral("number"), profile.number},
                       {QStringLiteral("provided"), profile.provided}};
    if (profile.provided)
        object.insert(QStringLiteral("source"), profile.source);
    if (profile.file)
        object.insert(QStringLiteral("name"), profile.file->profile.name);
    else
        object.insert(QStringLiteral("error"), profile.problem);
    return object;
}

// Needs profile.file to be set. The name and MAC address are those the profile holds, not what the
// machine reports. A null live leaves "present" out altogether instead of claiming false.
QJsonObject AdapterJson(const ListedProfile& profile, const LiveComparison* live)
{
    QJsonObject adapter{{QStringLiteral("name"), profile.file->adapter.name},
                        {QStringLiteral("macAddress"), profile.file->adapter.macAddress}};
    if (live)
        adapter.insert(QStringLiteral("present"), live->adapterPresent);
    return adapter;
}

// The common shape of a group. The value is written even when apply is false, so a reader must
// look at "apply" first: {"apply": false, "value": "PC1"} holds a name that is not applied.
QJsonObject Switch(bool apply, const char* key, const QJsonValue& value)
{
    return {{QStringLiteral("apply"), apply}, {QLatin1String(key), value}};
}

QJsonObject ScriptJson(const ProfileScript& script)
{
    return {{QStringLiteral("path"), script.path},
            {QStringLiteral("pauseSeconds"), script.pauseSeconds}};
}

// The IPv6 group, its method by its stored name (null for one this version does not know) and
// its lists as stored, each address with its prefix length.
QJsonObject Ipv6Json(const Profile& p)
{
    const Ipv6Settings& ipv6 = p.ipv6;
    QJsonObject object = Switch(p.groups.ipv6, "method",
                                ipv6.method ? QJsonValue(Ipv6MethodName(*ipv6.method))
                                            : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("addresses"), QJsonArray::fromStringList(ipv6.addresses));
    object.insert(QStringLiteral("gateway"), ipv6.gateway);
    // The metric and the lists are written whatever the method is, even when it is null.
    object.insert(QStringLiteral("gatewayMetric"), ipv6.gatewayMetric);
    object.insert(QStringLiteral("dnsServers"), QJsonArray::fromStringList(ipv6.dnsServers));
    return object;
}

// Each group is present whether it is applied or not, so the set of keys does not depend on the
// profile.
QJsonObject GroupsJson(const Profile& p)
{
    QJsonArray addresses;
    // An address stored without a mask gets an empty string, so the key is there for each address.
    for (const AddressWithMask& address : p.addresses)
        addresses.append(QJsonObject{{QStringLiteral("address"), address.address},
                                     {QStringLiteral("mask"), address.mask.value_or(QString())}});
    // The stored flag is inverted: staticAddresses false gives "dhcp": true, and stored addresses
    // are still listed beside it. "automatic" for DNS below works the same way.
    QJsonObject ip = Switch(p.groups.addresses, "dhcp", !p.staticAddresses);
    ip.insert(QStringLiteral("addresses"), addresses);
    ip.insert(QStringLiteral("gateways"), QJsonArray::fromStringList(p.gateways));
    QJsonObject dns = Switch(p.groups.dnsServers, "automatic", !p.staticDnsServers);
    dns.insert(QStringLiteral("servers"), QJsonArray::fromStringList(p.dnsServers));
    // Switch takes one value, so "before" goes in with "apply" and "after" is added next.
    QJsonObject scripts = Switch(p.groups.scripts, "before", ScriptJson(p.scripts.before));
    scripts.insert(QStringLiteral("after"), ScriptJson(p.scripts.after));
    return {
        {QStringLiteral("addresses"), ip},
        {QStringLiteral("ipv6"), Ipv6Json(p)},
        {QStringLiteral("dnsServers"), dns},
        {QStringLiteral("winsServers"),
         Switch(p.groups.winsServers, "servers", QJsonArray::fromStringList(p.winsServers))},
        {QStringLiteral("computerName"), Switch(p.groups.computerName, "value", p.computerName)},
        {QStringLiteral("workgroup"), Switch(p.groups.workgroup, "value", p.workgroup)},
        {QStringLiteral("dnsDomain"), Switch(p.groups.dnsDomain, "value", p.dnsDomain)},
        {QStringLiteral("printer"), Switch(p.groups.printer, "value", p.printerName)},
        {QStringLiteral("scripts"), scripts},
    };
}

} // namespace

// For a broken file live is not used, and "adapter" and "matches" are absent.
QJsonObject ListEntryJson(const ListedProfile& profile, const LiveComparison& live)
{
    QJsonObject object = Identity(profile);
    if (profile.file) {
        object.insert(QStringLiteral("adapter"), AdapterJson(profile, &live));
        object.insert(QStringLiteral("matches"), live.matches);
    }
    return object;
}

QJsonObject ProfileJson(const ListedProfile& profile)
{
    QJsonObject object = Identity(profile);
    if (profile.file) {
        // Passing no comparison keeps this object to what the profile itself says; the machine is
        // not asked.
        object.insert(QStringLiteral("adapter"), AdapterJson(profile, nullptr));
        object.insert(QStringLiteral("showInTray"), profile.file->profile.showInTray);
        object.insert(QStringLiteral("groups"), GroupsJson(profile.file->profile));
    }
    return object;
}

// Unlike the other two it does not test file, so the caller must have refused broken profiles
// already.
QJsonObject CheckJson(const ListedProfile& profile, const LiveComparison& live, int status)
{
    QJsonObject object = Identity(profile);
    object.insert(QStringLiteral("adapter"), AdapterJson(profile, &live));
    object.insert(QStringLiteral("changes"), QJsonArray::fromStringList(live.changes));
    // Drawn from the same list as the caller's status, so true goes with 8 and false with 0.
    object.insert(QStringLiteral("wouldChange"), !live.changes.isEmpty());
    object.insert(QStringLiteral("status"), status);
    return object;
}

} // namespace quillon
