/*
 * Reads and sets a link's DNS over D-Bus. Getters fetch a property of the link's object through
 * `linkProperty`, unpack it with `Demarshalled` and turn address bytes into text with
 * `FromResolved`. Setters go the other way: text becomes address bytes, and `call` sends them to
 * the manager with the link's index. The constructor registers the D-Bus types first, since both
 * directions depend on them. A setter for one family reads the other's servers before it sends the
 * joined list.
 */
#include "platform/linux/dns/ResolvedDns.h"

#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <sys/socket.h>

namespace quillon {

namespace {

const QString kService = QStringLiteral("org.freedesktop.resolve1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/resolve1");
const QString kManager = QStringLiteral("org.freedesktop.resolve1.Manager");
const QString kLink = QStringLiteral("org.freedesktop.resolve1.Link");

// resolved's (family, address bytes) pair, D-Bus type (iay).
struct ResolvedAddress {
    // The IPv4 default lets `ToResolved` fill in just the bytes.
    qint32 family = AF_INET;
    QByteArray address;
};

// resolved's (domain, routing only) pair, D-Bus type (sb).
struct ResolvedDomain {
    QString domain;
    bool routingOnly = false;
};

} // namespace
} // namespace quillon

// `Q_DECLARE_METATYPE` has to stand outside any namespace and before the types are first used in a
// `QVariant`, so the namespace is closed here and opened again below.
Q_DECLARE_METATYPE(quillon::ResolvedAddress)
Q_DECLARE_METATYPE(quillon::ResolvedDomain)

namespace quillon {

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ResolvedAddress& value)
{
    // The structure markers make the two fields one (iay) value; without them they would go out as
    // two separate ones. Reading must take the fields in the same order.
    out.beginStructure();
    out << value.family << value.address;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedAddress& value)
{
    in.beginStructure();
    in >> value.family >> value.address;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ResolvedDomain& value)
{
    out.beginStructure();
    out << value.domain << value.routingOnly;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ResolvedDomain& value)
{
    in.beginStructure();
    in >> value.domain >> value.routingOnly;
    in.endStructure();
    return in;
}

void RegisterTypes()
{
    // The static initializer runs once per process, however many objects are made. The list types
    // need their own registration because whole lists are sent.
    static const bool registered = [] {
        qDBusRegisterMetaType<ResolvedAddress>();
        qDBusRegisterMetaType<QList<ResolvedAddress>>();
        qDBusRegisterMetaType<ResolvedDomain>();
        qDBusRegisterMetaType<QList<ResolvedDomain>>();
        return true;
    }();
    (void)registered;
}

// Writes the address in network order, highest byte first: 0x0A000001 becomes 0A 00 00 01.
// `setLinkDns` comes here only with text that `ParseIpv4` accepts, so the fallback 0 is not used.
ResolvedAddress ToResolved(const QString& server)
{
    const std::uint32_t address = ParseIpv4(server).value_or(0);
    ResolvedAddress value;
    value.address = QByteArray(4, '\0');
    for (int i = 0; i < 4; ++i)
        value.address[i] = static_cast<char>((address >> (24 - 8 * i)) & 0xff);
    return value;
}

ResolvedAddress Ipv6ToResolved(const QString& server)
{
    const Ipv6Groups groups = ReadIpv6Groups(server).value_or(Ipv6Groups{});
    ResolvedAddress value{AF_INET6, QByteArray(16, '\0')};
    // Each 16-bit group gives two bytes, high one first: 0x2001 becomes 20 01, and eight groups
    // fill the 16 bytes.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        value.address[qsizetype(2 * i)] = static_cast<char>(groups[i] >> 8);
        value.address[qsizetype(2 * i + 1)] = static_cast<char>(groups[i] & 0xff);
    }
    return value;
}

// Converts address bytes to text, IPv6 in compressed form. A family and length that do not fit
// together give nullopt, which also keeps the loops within the array.
std::optional<QString> FromResolved(const ResolvedAddress& value)
{
    if (value.family == AF_INET6 && value.address.size() == 16) {
        Ipv6Groups groups{};
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i] = static_cast<std::uint16_t>(
                static_cast<unsigned char>(value.address[qsizetype(2 * i)]) << 8
                | static_cast<unsigned char>(value.address[qsizetype(2 * i + 1)]));
        return CompressedIpv6(groups);
    }
    if (value.family != AF_INET || value.address.size() != 4)
        return std::nullopt;
    std::uint32_t address = 0;
    // The cast to unsigned matters where `char` is signed: a byte such as 0xC0 would otherwise
    // widen to a negative number and set all the higher bits.
    for (const char byte : value.address)
        address = (address << 8) | static_cast<unsigned char>(byte);
    return FormatIpv4(address);
}

// Maps a D-Bus error name to a result. Both names in the first test mean that authorization was
// not given; errors without a case of their own, a timeout among them, end as `DNSNotifyFailed`.
ResultCode ResultOfDBusError(const QString& name)
{
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")
        || name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return rc::AccessDenied;
    if (name == QLatin1String("org.freedesktop.resolve1.NoSuchLink"))
        return rc::NotFound;
    return rc::DNSNotifyFailed;
}

// An invalid variant, as `linkProperty` returns on failure, gives an empty list. `T` needs the
// reading operator above.
template<typename T> QList<T> Demarshalled(const QVariant& value)
{
    QList<T> list;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

} // namespace

ResolvedDns::ResolvedDns(QDBusConnection bus) : bus_(std::move(bus))
{
    RegisterTypes();
}

QStringList ResolvedDns::serversOf(const LinkName& link, int family) const
{
    QStringList servers;
    for (const ResolvedAddress& address :
         Demarshalled<ResolvedAddress>(linkProperty(link, QStringLiteral("DNS"))))
        if (const auto text = FromResolved(address); text && address.family == family)
            servers << *text;
    return servers;
}

std::optional<QStringList> ResolvedDns::servers(const LinkName& link) const
{
    const QStringList servers = serversOf(link, AF_INET);
    if (servers.isEmpty())
        return std::nullopt;
    return servers;
}

QStringList ResolvedDns::ipv6Servers(const LinkName& link) const
{
    return serversOf(link, AF_INET6);
}

QString ResolvedDns::domain(const LinkName& link) const
{
    // Routing-only domains steer which queries go to the link and are not its DNS domain, so the
    // first one without that flag is taken.
    for (const ResolvedDomain& domain :
         Demarshalled<ResolvedDomain>(linkProperty(link, QStringLiteral("Domains"))))
        if (!domain.routingOnly)
            return domain.domain;
    return {};
}

ResultCode ResolvedDns::setServers(const LinkName& link, const QStringList& servers)
{
    // IPv4 servers come first in the joined list here and in `setIpv6Servers`, so the order does
    // not depend on which family was set last.
    return setLinkDns(link, servers + serversOf(link, AF_INET6));
}

ResultCode ResolvedDns::setIpv6Servers(const LinkName& link, const QStringList& servers)
{
    return setLinkDns(link, serversOf(link, AF_INET) + servers);
}

ResultCode ResolvedDns::useAutomaticServers(const LinkName& link)
{
    // Must be read before `RevertLink`, which clears the servers set on the link. After a failed
    // revert nothing more is sent; with no IPv6 servers the second call is skipped.
    const QStringList ipv6 = serversOf(link, AF_INET6);
    if (const ResultCode reverted = call(QStringLiteral("RevertLink"), {link.index}))
        return reverted;
    return ipv6.isEmpty() ? rc::Done : setLinkDns(link, ipv6);
}

ResultCode ResolvedDns::setLinkDns(const LinkName& link, const QStringList& servers)
{
    QList<ResolvedAddress> addresses;
    for (const QString& server : servers)
        addresses << (ParseIpv4(server) ? ToResolved(server) : Ipv6ToResolved(server));
    // The call replaces the link's whole list, so whatever is missing from `servers` is removed.
    return call(QStringLiteral("SetLinkDNS"), {link.index, QVariant::fromValue(addresses)});
}

ResultCode ResolvedDns::setDomain(const LinkName& link, const QString& domain)
{
    QList<ResolvedDomain> domains;
    // An empty `domain` sends an empty list, which clears the link's domains. `false` makes the
    // domain a search domain too, the kind that `domain()` reads back.
    if (!domain.isEmpty())
        domains << ResolvedDomain{domain, false};
    return call(QStringLiteral("SetLinkDomains"), {link.index, QVariant::fromValue(domains)});
}

// Takes two calls: `GetLink` turns the interface index into an object path, then `Get` reads the
// property there. If either fails, the result is an invalid variant.
QVariant ResolvedDns::linkProperty(const LinkName& link, const QString& name) const
{
    QDBusMessage getLink =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetLink"));
    getLink << link.index;
    const QDBusMessage path = bus_.call(getLink);
    if (path.type() != QDBusMessage::ReplyMessage || path.arguments().isEmpty())
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, path.arguments().first().value<QDBusObjectPath>().path(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kLink << name;
    const QDBusMessage value = bus_.call(get);
    if (value.type() != QDBusMessage::ReplyMessage || value.arguments().isEmpty())
        return {};
    // `Get` wraps the value in a D-Bus variant, which is removed here. Arrays of structures remain
    // a `QDBusArgument` for `Demarshalled` to read.
    return value.arguments().first().value<QDBusVariant>().variant();
}

// Two minutes, during which the calling thread is blocked.
constexpr int kInteractiveTimeoutMs = 120000;

ResultCode ResolvedDns::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    message.setArguments(arguments);
    // polkit may ask the user through the desktop's agent (without one it answers at once); the
    // call waits long enough for a password to be typed.
    message.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, kInteractiveTimeoutMs);
    // An expired timeout arrives as an error message as well, so it is not taken for success.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return ResultOfDBusError(reply.errorName());
    return rc::Done;
}

} // namespace quillon
