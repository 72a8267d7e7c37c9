/*
 * Turns the simulated machine's state into JSON and back, and offers a few lookups on it. Reading
 * starts at SimStateFromJson, which wraps the root object in a JsonReader; nested objects get
 * readers of their own whose prefix grows with the path, so an error names the exact field.
 * Writing mirrors this with matching functions. Apart from the network fingerprint, whose fields
 * come from one shared table, the two directions spell out their keys separately, so a new field
 * has to be added to both or it is lost between writing and reading. Keys not known here are
 * dropped in the same way.
 */
#include "platform/sim/SimState.h"

#include "platform/Ipv6ModeNames.h"
#include "platform/PlatformError.h"

#include <QJsonValue>

#include <algorithm>

namespace quillon {

// The pointer leads straight into the adapters list, so edits through it change the state; adding
// or removing adapters can leave it dangling.
SimAdapter* SimState::adapter(const QString& settingId)
{
    for (SimAdapter& a : adapters)
        if (a.settingId == settingId)
            return &a;
    return nullptr;
}

const SimAdapter* SimState::adapter(const QString& settingId) const
{
    return const_cast<SimState*>(this)->adapter(settingId);
}

// Uses up one code per call. With [5, 0] queued, the first call returns 5, the second 0 and the
// third nullopt; a scripted 0 must not be confused with nothing queued.
std::optional<std::uint32_t> SimState::takeScriptedResult(const QString& method)
{
    auto queue = scriptedResults.find(method);
    if (queue == scriptedResults.end() || queue->isEmpty())
        return std::nullopt;
    // Taken before the erase below, which invalidates the queue iterator. A queue that has run
    // empty is removed, so the method no longer appears in the written state.
    const std::uint32_t code = queue->takeFirst();
    if (queue->isEmpty())
        scriptedResults.erase(queue);
    return code;
}

QList<SimCall> SimState::callsOf(const QString& method) const
{
    QList<SimCall> found;
    for (const SimCall& call : calls)
        if (call.method == method)
            found.append(call);
    return found;
}

namespace {

// Reads one JSON object field by field; a field of the wrong type is an error that names it,
// so a mistyped state file is reported instead of silently read as something else.
class JsonReader {
public:
    // The prefix is put in front of a key as it stands, so it must end in a dot, or be empty for
    // the root. With "adapters[1].IPv6.", the key "mode" is reported as "adapters[1].IPv6.mode".
    JsonReader(const QJsonObject& object, QString where) : object_(object), where_(std::move(where))
    {
    }

    // A missing key and an explicit null both give an empty text, so callers that must tell a
    // missing field from an empty one need has() or optionalTexts().
    QString text(const QString& key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isString())
            fail(key, "a text");
        return v.toString();
    }

    // The default covers a missing or null field alone; a text such as "true" is an error.
    bool flag(const QString& key, bool def) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return def;
        if (!v.isBool())
            fail(key, "true or false");
        return v.toBool();
    }

    int integer(const QString& key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return 0;
        if (!v.isDouble())
            fail(key, "a number");
        // toInt() yields 0 for a number that is not whole or does not fit an int, so 1.5 reads as
        // 0.
        return v.toInt();
    }

    // Keeps a missing list (nullopt) apart from an empty one ([]); texts() gives that difference
    // up.
    std::optional<QStringList> optionalTexts(const QString& key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return textsOf(v, key);
    }

    QStringList texts(const QString& key) const
    {
        return optionalTexts(key).value_or(QStringList());
    }

    QJsonArray array(const QString& key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(key, "an array");
        return v.toArray();
    }

    QJsonObject object(const QString& key) const
    {
        const QJsonValue v = value(key);
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isObject())
            fail(key, "an object");
        return v.toObject();
    }

    bool has(const QString& key) const
    {
        const QJsonValue v = value(key);
        return !v.isUndefined() && !v.isNull();
    }

    // One wrong entry, a null included, rejects the whole list, and the error names the list, not
    // the entry's position.
    QStringList textsOf(const QJsonValue& v, const QString& key) const
    {
        if (!v.isArray())
            fail(key, "an array of texts");
        QStringList list;
        for (const QJsonValue& entry : v.toArray()) {
            if (!entry.isString())
                fail(key, "an array of texts");
            list.append(entry.toString());
        }
        return list;
    }

    QJsonObject objectAt(const QJsonValue& v, const QString& key) const
    {
        if (!v.isObject())
            fail(key, "an array of objects");
        return v.toObject();
    }

    QString where(const QString& key) const { return where_ + key; }

    [[noreturn]] void fail(const QString& key, const char* expected) const
    {
        // Both texts go into one arg() call, so a "%2" inside a key from the file is not taken for
        // the second placeholder.
        throw PlatformError(QStringLiteral("\"%1\" must be %2")
                                .arg(where(key), QLatin1String(expected))
                                .toStdString());
    }

private:
    QJsonValue value(const QString& key) const { return object_.value(key); }

    QJsonObject object_;
    QString where_;
};

QJsonArray ToJson(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

void PutOptional(QJsonObject& json, const QString& key, const std::optional<QStringList>& list)
{
    if (list)
        json.insert(key, ToJson(*list));
}

// The file keeps the configuration service's flags as its texts: "True" is set, anything else
// (another case included) is not, as the service's readers take them.
bool ServiceFlag(const QString& text)
{
    return text == QLatin1String("True");
}

QString ServiceFlagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

// Filled by position in SimLease's order: addresses, masks, gateways, DNS servers. As the four
// share one type, a swap would compile unnoticed.
SimLease LeaseFromJson(const JsonReader& r)
{
    return {r.texts("IPAddress"), r.texts("IPSubnet"), r.texts("DefaultIPGateway"),
            r.texts("DNSServerSearchOrder")};
}

QJsonObject LeaseToJson(const SimLease& lease)
{
    return {{"IPAddress", ToJson(lease.addresses)},
            {"IPSubnet", ToJson(lease.masks)},
            {"DefaultIPGateway", ToJson(lease.gateways)},
            {"DNSServerSearchOrder", ToJson(lease.dnsServers)}};
}

// Walks a table of key and member pointer pairs that NetworkToJson uses too, so a field added
// there is both read and written.
NetworkFingerprint NetworkFromJson(const JsonReader& r)
{
    NetworkFingerprint network;
    for (const auto& [key, field] : kNetworkFingerprintFields)
        network.*field = r.text(QLatin1String(key));
    return network;
}

QJsonObject NetworkToJson(const NetworkFingerprint& network)
{
    QJsonObject json;
    // Empty fields are left out; text() turns the missing key back into an empty text. The
    // parentheses are needed because .isEmpty() binds tighter than .* does.
    for (const auto& [key, field] : kNetworkFingerprintFields)
        if (!(network.*field).isEmpty())
            json.insert(QLatin1String(key), network.*field);
    return json;
}

// A missing or empty mode means Automatic, but an unknown name is an error rather than a fallback.
Ipv6Mode Ipv6ModeFromJson(const JsonReader& r)
{
    const QString text = r.text("mode");
    if (text.isEmpty())
        return Ipv6Mode::Automatic;
    const std::optional<Ipv6Mode> mode = Ipv6ModeOfName(text);
    if (!mode)
        r.fail("mode", "automatic, manual or off");
    return *mode;
}

// Addresses as "address/prefix length".
Ipv6State Ipv6FromJson(const JsonReader& r)
{
    Ipv6State ipv6;
    ipv6.mode = Ipv6ModeFromJson(r);
    for (const QString& entry : r.texts("addresses")) {
        bool number = false;
        // Takes everything after the first slash: "fd00::5/64" gives 64, while "fd00::5" leaves an
        // empty text and "fd00::5/64/1" leaves "64/1". Neither of those is a number, so both are
        // rejected.
        const int prefixLength = entry.section(QLatin1Char('/'), 1).toInt(&number);
        if (!number)
            r.fail("addresses", "an array of \"address/prefix length\" texts");
        ipv6.addresses.push_back({entry.section(QLatin1Char('/'), 0, 0), prefixLength, std::nullopt,
                                  AddressFamily::Ipv6});
    }
    int i = 0;
    for (const QJsonValue& v : r.array("gateways")) {
        const JsonReader g(r.objectAt(v, "gateways"),
                           r.where(QStringLiteral("gateways[%1].").arg(i++)));
        // A negative metric is raised to 0 before the cast, which would otherwise turn -1 into
        // 4294967295.
        ipv6.gateways.push_back(
            {g.text("address"), static_cast<std::uint32_t>(std::max(g.integer("metric"), 0))});
    }
    ipv6.dnsServers = r.texts("dnsServers");
    return ipv6;
}

QJsonObject Ipv6ToJson(const Ipv6State& ipv6)
{
    QStringList addresses;
    for (const IpAddress& a : ipv6.addresses)
        addresses << QStringLiteral("%1/%2").arg(a.address).arg(a.prefixLength);
    QJsonArray gateways;
    // QJsonValue has no constructor for unsigned 32-bit values; qint64 holds their full range.
    for (const IpGateway& g : ipv6.gateways)
        gateways.append(
            QJsonObject{{"address", g.address}, {"metric", static_cast<qint64>(g.metric)}});
    return {{"mode", Ipv6ModeName(ipv6.mode)},
            {"addresses", ToJson(addresses)},
            {"gateways", gateways},
            {"dnsServers", ToJson(ipv6.dnsServers)}};
}

SimRouterAdvertisement RouterAdvertisementFromJson(const JsonReader& r)
{
    return {r.text("prefix"), r.text("router"), r.texts("dnsServers")};
}

QJsonObject RouterAdvertisementToJson(const SimRouterAdvertisement& ra)
{
    return {{"prefix", ra.prefix}, {"router", ra.router}, {"dnsServers", ToJson(ra.dnsServers)}};
}

SimAdapter AdapterFromJson(const JsonReader& r)
{
    SimAdapter a;
    a.settingId = r.text("SettingID");
    a.macAddress = r.text("MACAddress");
    a.serviceName = r.text("ServiceName");
    a.caption = r.text("Caption");
    a.dnsDomain = r.text("DNSDomain");
    // Without has(), a missing key would read as an empty text and so as false, overriding the
    // default, which is true for IPEnabled. A JSON true is an error here, since the flag has to be
    // a text.
    a.ipEnabled = r.has("IPEnabled") ? ServiceFlag(r.text("IPEnabled")) : a.ipEnabled;
    a.dhcpEnabled = r.has("DHCPEnabled") ? ServiceFlag(r.text("DHCPEnabled")) : a.dhcpEnabled;
    a.ipAddress = r.optionalTexts("IPAddress");
    a.ipSubnet = r.optionalTexts("IPSubnet");
    a.defaultIPGateway = r.optionalTexts("DefaultIPGateway");
    a.gatewayCostMetric = r.optionalTexts("GatewayCostMetric");
    a.dnsServerSearchOrder = r.optionalTexts("DNSServerSearchOrder");
    a.winsPrimaryServer = r.text("WINSPrimaryServer");
    a.winsSecondaryServer = r.text("WINSSecondaryServer");
    // An empty DHCPLease object still makes a lease, one with empty lists; a missing one leaves
    // nullopt.
    if (r.has("DHCPLease"))
        a.dhcpLease = LeaseFromJson(JsonReader(r.object("DHCPLease"), r.where("DHCPLease.")));
    // A missing object is read as an empty one, which gives Automatic mode and empty lists.
    a.ipv6 = Ipv6FromJson(JsonReader(r.object("IPv6"), r.where("IPv6.")));
    if (r.has("routerAdvertisement"))
        a.routerAdvertisement = RouterAdvertisementFromJson(
            JsonReader(r.object("routerAdvertisement"), r.where("routerAdvertisement.")));
    a.network = NetworkFromJson(JsonReader(r.object("network"), r.where("network.")));
    return a;
}

QJsonObject AdapterToJson(const SimAdapter& a)
{
    QJsonObject json{{"SettingID", a.settingId},
                     {"MACAddress", a.macAddress},
                     {"ServiceName", a.serviceName},
                     {"Caption", a.caption},
                     {"DNSDomain", a.dnsDomain},
                     {"IPEnabled", ServiceFlagText(a.ipEnabled)},
                     {"DHCPEnabled", ServiceFlagText(a.dhcpEnabled)},
                     {"WINSPrimaryServer", a.winsPrimaryServer},
                     {"WINSSecondaryServer", a.winsSecondaryServer}};
    // Lists the adapter does not report get no key, so they read back as nullopt and not as empty
    // lists.
    PutOptional(json, "IPAddress", a.ipAddress);
    PutOptional(json, "IPSubnet", a.ipSubnet);
    PutOptional(json, "DefaultIPGateway", a.defaultIPGateway);
    PutOptional(json, "GatewayCostMetric", a.gatewayCostMetric);
    PutOptional(json, "DNSServerSearchOrder", a.dnsServerSearchOrder);
    if (a.dhcpLease)
        json.insert("DHCPLease", LeaseToJson(*a.dhcpLease));
    // A file of an adapter that never had IPv6 set stays as it was.
    if (a.ipv6 != Ipv6State{})
        json.insert("IPv6", Ipv6ToJson(a.ipv6));
    if (a.routerAdvertisement)
        json.insert("routerAdvertisement", RouterAdvertisementToJson(*a.routerAdvertisement));
    if (a.network != NetworkFingerprint{})
        json.insert("network", NetworkToJson(a.network));
    return json;
}

// T appears in no parameter, so callers must name it. parse receives a reader whose prefix holds
// the entry's index: the second adapter is read under "adapters[1].".
template<typename T, typename Parse>
QList<T> ListFromJson(const JsonReader& r, const QString& key, Parse parse)
{
    QList<T> list;
    int i = 0;
    for (const QJsonValue& v : r.array(key)) {
        const QString where = r.where(QStringLiteral("%1[%2].").arg(key).arg(i++));
        list.append(parse(JsonReader(r.objectAt(v, key), where)));
    }
    return list;
}

template<typename T, typename Write> QJsonArray ListToJson(const QList<T>& list, Write write)
{
    QJsonArray array;
    for (const T& item : list)
        array.append(write(item));
    return array;
}

// The keys are data, not fixed names, so the object is walked while a reader over the same object
// checks the values; a bad one is reported as, say, "autostart.Backup". A null value keeps its key
// with an empty text.
QMap<QString, QString> TextMapFromJson(const JsonReader& r, const QString& key)
{
    const QJsonObject object = r.object(key);
    const JsonReader entries(object, r.where(key + '.'));
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), entries.text(it.key()));
    return map;
}

QJsonObject TextMapToJson(const QMap<QString, QString>& map)
{
    QJsonObject json;
    for (auto it = map.begin(); it != map.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

QMap<QString, QStringList> ListMapFromJson(const JsonReader& r, const QString& key)
{
    const QJsonObject object = r.object(key);
    const JsonReader entries(object, r.where(key + '.'));
    QMap<QString, QStringList> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), entries.texts(it.key()));
    return map;
}

QJsonObject ListMapToJson(const QMap<QString, QStringList>& map)
{
    QJsonObject json;
    for (auto it = map.begin(); it != map.end(); ++it)
        json.insert(it.key(), ToJson(it.value()));
    return json;
}

// Stricter than the map readers above: a null in place of a queue is an error, not an empty queue.
// An empty array is kept and acts as nothing queued in takeScriptedResult().
QMap<QString, QList<std::uint32_t>> ScriptedFromJson(const JsonReader& r)
{
    const QJsonObject object = r.object("scriptedResults");
    QMap<QString, QList<std::uint32_t>> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        QList<std::uint32_t> codes;
        const QJsonValue queue = it.value();
        if (!queue.isArray())
            r.fail("scriptedResults." + it.key(), "an array of result codes");
        for (const QJsonValue& code : queue.toArray()) {
            if (!code.isDouble() || code.toDouble() < 0)
                r.fail("scriptedResults." + it.key(), "an array of result codes");
            // Goes through double because toInt() gives 0 above 2147483647, while a code may be as
            // large as 4294967295.
            codes.append(static_cast<std::uint32_t>(code.toDouble()));
        }
        map.insert(it.key(), codes);
    }
    return map;
}

QJsonObject ScriptedToJson(const QMap<QString, QList<std::uint32_t>>& map)
{
    QJsonObject json;
    for (auto it = map.begin(); it != map.end(); ++it) {
        QJsonArray codes;
        for (std::uint32_t code : it.value())
            codes.append(static_cast<qint64>(code));
        json.insert(it.key(), codes);
    }
    return json;
}

PrinterInfo PrinterFromJson(const JsonReader& r)
{
    return {r.text("name"), r.text("device"), r.text("driver"), r.text("port")};
}

QJsonObject PrinterToJson(const PrinterInfo& p)
{
    return {{"name", p.name}, {"device", p.device}, {"driver", p.driver}, {"port", p.port}};
}

// Filled by position, so the order has to follow SimAccount's; its three texts could be swapped
// without a compile error.
SimAccount AccountFromJson(const JsonReader& r)
{
    return {r.text("user"), r.text("domain"), r.text("password")};
}

QJsonObject AccountToJson(const SimAccount& a)
{
    return {{"user", a.user}, {"domain", a.domain}, {"password", a.password}};
}

SimLaunch LaunchFromJson(const JsonReader& r)
{
    return {r.text("user"), r.text("domain"), r.text("program"), r.texts("arguments")};
}

QJsonObject LaunchToJson(const SimLaunch& l)
{
    return {{"user", l.user},
            {"domain", l.domain},
            {"program", l.program},
            {"arguments", ToJson(l.arguments)}};
}

// The arguments stay a raw array: entries may be texts, lists, or null for an omitted argument,
// and are not checked here.
SimCall CallFromJson(const JsonReader& r)
{
    return {r.text("method"), r.text("adapter"), r.array("arguments"),
            static_cast<std::uint32_t>(r.integer("result"))};
}

} // namespace

QJsonObject SimCallToJson(const SimCall& c)
{
    return {{"method", c.method},
            {"adapter", c.adapter},
            {"arguments", c.arguments},
            {"result", static_cast<qint64>(c.result)}};
}

// An empty object is a valid state: no adapters, admin rights and autostart available. Reading
// stops with an exception at the first field the reader rejects, so no partial state is returned.
SimState SimStateFromJson(const QJsonObject& json)
{
    const JsonReader r(json, QString());
    SimState s;
    s.connectFails = r.flag("connectFails", false);
    s.adapters = ListFromJson<SimAdapter>(r, "adapters", AdapterFromJson);
    s.connectionNames = TextMapFromJson(r, "connectionNames");
    s.nameServerLists = ListMapFromJson(r, "nameServerLists");
    s.nameServerListError = r.integer("nameServerListError");
    s.hostName = r.text("hostName");
    s.workgroup = r.text("workgroup");
    // Read without the reader, because a missing proxy has to stay nullopt and object() would
    // return an empty object. A value of another type counts as missing as well.
    if (json.value(QStringLiteral("desktopProxy")).isObject())
        s.desktopProxy = json.value(QStringLiteral("desktopProxy")).toObject();
    s.printers = ListFromJson<PrinterInfo>(r, "printers", PrinterFromJson);
    s.defaultPrinter = r.text("defaultPrinter");
    s.silentAddresses = r.texts("silentAddresses");
    s.startedFiles = r.texts("startedFiles");
    s.openedAddresses = r.texts("openedAddresses");
    // The defaults given to flag() repeat the initialisers in SimState, so they have to be changed
    // together.
    s.autostartAvailable = r.flag("autostartAvailable", true);
    s.autostart = TextMapFromJson(r, "autostart");
    s.isAdmin = r.flag("isAdmin", true);
    s.currentUser = r.text("currentUser");
    s.accounts = ListFromJson<SimAccount>(r, "accounts", AccountFromJson);
    s.launches = ListFromJson<SimLaunch>(r, "launches", LaunchFromJson);
    s.scriptedResults = ScriptedFromJson(r);
    s.calls = ListFromJson<SimCall>(r, "calls", CallFromJson);
    return s;
}

QJsonObject SimStateToJson(const SimState& s)
{
    QJsonObject json{{"connectFails", s.connectFails},
            {"adapters", ListToJson(s.adapters, AdapterToJson)},
            {"connectionNames", TextMapToJson(s.connectionNames)},
            {"nameServerLists", ListMapToJson(s.nameServerLists)},
            {"nameServerListError", s.nameServerListError},
            {"hostName", s.hostName},
            {"workgroup", s.workgroup},
            {"printers", ListToJson(s.printers, PrinterToJson)},
            {"defaultPrinter", s.defaultPrinter},
            {"silentAddresses", ToJson(s.silentAddresses)},
            {"startedFiles", ToJson(s.startedFiles)},
            {"openedAddresses", ToJson(s.openedAddresses)},
            {"autostartAvailable", s.autostartAvailable},
            {"autostart", TextMapToJson(s.autostart)},
            {"isAdmin", s.isAdmin},
            {"currentUser", s.currentUser},
            {"accounts", ListToJson(s.accounts, AccountToJson)},
            {"launches", ListToJson(s.launches, LaunchToJson)},
            {"scriptedResults", ScriptedToJson(s.scriptedResults)},
            {"calls", ListToJson(s.calls, SimCallToJson)}};
    // Written only when set: an empty object here would read back as a proxy without settings
    // instead of none.
    if (s.desktopProxy)
        json.insert(QStringLiteral("desktopProxy"), *s.desktopProxy);
    return json;
}

} // namespace quillon
