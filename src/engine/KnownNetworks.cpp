/*
 * Stores the networks that belong to a profile in its ini section and decides whether a network
 * seen now matches a stored one. Each fingerprint becomes a text of name=value fields, and one key
 * holds them all. Remembering a network reads that list, drops the entries that match and writes
 * it back with the new one at the end. The arrival action and the offered flag are separate keys
 * in the same section.
 */
#include "engine/KnownNetworks.h"

#include "settings/IniFile.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

const QString kNetworksKey = QStringLiteral("Networks");
const QString kArrivalKey = QStringLiteral("OnArrival");
const QString kOfferedKey = QStringLiteral("NetworkOffered");

// MAC and IPv6 addresses stay readable; what separates fields and networks is encoded.
const QByteArray kKeptAsIs = QByteArrayLiteral(":");

void WriteNetworks(IniFile& ini, const QString& section, const QList<NetworkFingerprint>& networks)
{
    QStringList entries;
    for (const NetworkFingerprint& network : networks)
        entries << NetworkToText(network);
    // The separator cannot occur inside an entry's values, because NetworkToText writes a "|"
    // there as "%7C"; reading can therefore split on it.
    ini.writeString(section, kNetworksKey, entries.join(QLatin1Char('|')));
}

bool Agree(const QString& known, const QString& seen)
{
    // An empty known value agrees with nothing, so two missing addresses are not taken for a
    // match.
    return !known.isEmpty() && known.compare(seen, Qt::CaseInsensitive) == 0;
}

} // namespace

QList<std::pair<QString, QString>> NetworkFields(const NetworkFingerprint& network)
{
    QList<std::pair<QString, QString>> fields;
    // The table pairs each name with a member pointer and serves NetworkFromText as well, so
    // writing and reading know the same fields.
    for (const auto& [name, field] : kNetworkFingerprintFields)
        if (!(network.*field).isEmpty())
            fields.append({QLatin1String(name), network.*field});
    return fields;
}

QString NetworkToText(const NetworkFingerprint& network)
{
    QStringList fields;
    // A value such as "Cafe;1" is written as "Cafe%3B1", which keeps the field separators
    // unambiguous. The encoded bytes are plain ASCII, so Latin-1 loses nothing.
    for (const auto& [name, value] : NetworkFields(network))
        fields << name + QLatin1Char('=')
                + QString::fromLatin1(QUrl::toPercentEncoding(value, kKeptAsIs));
    return fields.join(QLatin1Char(';'));
}

NetworkFingerprint NetworkFromText(const QString& text)
{
    NetworkFingerprint network;
    for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString name = pair.left(equals).trimmed();
        const auto field =
            std::find_if(kNetworkFingerprintFields.begin(), kNetworkFingerprintFields.end(),
                         [&](const auto& entry) { return name == QLatin1String(entry.first); });
        // A pair without "=" (equals is -1), one that starts with it (0) and an unknown name are
        // all skipped, while the other fields still count. Trimming comes before decoding, so
        // spaces encoded as "%20" at either end of a value survive. A repeated name keeps its last
        // value.
        if (equals > 0 && field != kNetworkFingerprintFields.end())
            network.*(field->second) =
                QUrl::fromPercentEncoding(pair.mid(equals + 1).trimmed().toLatin1());
    }
    return network;
}

QList<NetworkFingerprint> ReadProfileNetworks(const IniFile& ini, const QString& section)
{
    QList<NetworkFingerprint> networks;
    for (const QString& entry :
         ini.readString(section, kNetworksKey, {}).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // An entry that cannot identify a network would never match; it is not one.
        if (const NetworkFingerprint network = NetworkFromText(entry); !network.unidentified())
            networks << network;
    }
    return networks;
}

void RememberProfileNetwork(IniFile& ini, const QString& section, const NetworkFingerprint& network)
{
    // Entries that identify no network are already dropped by this reading, so the write below
    // removes them from the file too.
    QList<NetworkFingerprint> networks = ReadProfileNetworks(ini, section);
    networks.removeIf([&](const NetworkFingerprint& known) { return SameNetwork(known, network); });
    networks << network;
    WriteNetworks(ini, section, networks);
}

void ForgetProfileNetworks(IniFile& ini, const QString& section)
{
    ini.deleteKey(section, kNetworksKey);
}

ArrivalAction ReadArrivalAction(const IniFile& ini, const QString& section)
{
    const QString action = ini.readString(section, kArrivalKey, {}).trimmed().toLower();
    if (action == QLatin1String("apply"))
        return ArrivalAction::Apply;
    if (action == QLatin1String("nothing"))
        return ArrivalAction::Nothing;
    // A missing, empty or unrecognised value also means asking.
    return ArrivalAction::Ask;
}

void WriteArrivalAction(IniFile& ini, const QString& section, ArrivalAction action)
{
    const char* text = action == ArrivalAction::Apply ? "apply"
        : action == ArrivalAction::Nothing            ? "nothing"
                                                      : "ask";
    ini.writeString(section, kArrivalKey, QLatin1String(text));
}

bool ReadNetworkOffered(const IniFile& ini, const QString& section)
{
    return ini.readBool(section, kOfferedKey, false);
}

void WriteNetworkOffered(IniFile& ini, const QString& section)
{
    ini.writeBool(section, kOfferedKey, true);
}

bool SameNetwork(const NetworkFingerprint& known, const NetworkFingerprint& seen)
{
    // A stored SSID decides alone and with case; the routers are not compared then. The order of
    // the arguments matters, as only the known side's SSID selects this branch.
    if (!known.ssid.isEmpty())
        return known.ssid == seen.ssid;
    // Once the gateway's MAC agrees, the answer is final: two different gateway addresses make it
    // another network, and one missing on either side is no objection. The IPv6 router is
    // consulted only when the gateway MACs do not agree.
    if (Agree(known.gatewayMac, seen.gatewayMac))
        return known.gateway.isEmpty() || seen.gateway.isEmpty() || known.gateway == seen.gateway;
    return Agree(known.router6Mac, seen.router6Mac);
}

} // namespace quillon
