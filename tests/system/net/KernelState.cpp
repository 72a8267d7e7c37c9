/*
 * Reads a link's addresses, default routes and IPv6 switches straight from the kernel and flattens
 * them into short strings that a test can compare. The address and route readers run `ip` in JSON
 * mode through a shared helper and turn its entries into one string each, in the order `ip` lists
 * them. The switches come from files under /proc instead. No state is kept between calls, so each
 * result is a fresh snapshot.
 */
#include "KernelState.h"

#include "NetSandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillon::test {

namespace {

// Output that is empty or no JSON array becomes an empty array, so the callers' loops run zero
// times and return an empty list. A failed command has by then already been recorded as a test
// failure by Tool.
QJsonArray Json(const QStringList& arguments)
{
    return QJsonDocument::fromJson(
               Tool(QStringList{QStringLiteral("ip"), QStringLiteral("-j")} + arguments).toUtf8())
        .array();
}

} // namespace

QStringList KernelAddresses(const QString& link)
{
    QStringList addresses;
    for (const QJsonValue& entry : Json({QStringLiteral("-4"), QStringLiteral("addr"),
                                         QStringLiteral("show"), QStringLiteral("dev"), link}))
        for (const QJsonValue& info :
             entry.toObject().value(QStringLiteral("addr_info")).toArray()) {
            const QJsonObject address = info.toObject();
            QString text = QStringLiteral("%1/%2")
                               .arg(address.value(QStringLiteral("local")).toString())
                               .arg(address.value(QStringLiteral("prefixlen")).toInt());
            if (address.contains(QStringLiteral("broadcast")))
                text +=
                    QStringLiteral(" brd ") + address.value(QStringLiteral("broadcast")).toString();
            addresses << text;
        }
    return addresses;
}

QStringList KernelDefaultRoutes(const QString& link)
{
    QStringList routes;
    for (const QJsonValue& entry :
         Json({QStringLiteral("-4"), QStringLiteral("route"), QStringLiteral("show"),
               QStringLiteral("default"), QStringLiteral("dev"), link})) {
        const QJsonObject route = entry.toObject();
        routes << QStringLiteral("%1 metric %2")
                      .arg(route.value(QStringLiteral("gateway")).toString())
                      .arg(route.value(QStringLiteral("metric")).toInt());
    }
    return routes;
}

QStringList KernelIpv6Addresses(const QString& link)
{
    QStringList addresses;
    // The global scope filter keeps out the link-local fe80:: address that the kernel normally
    // gives a link by itself.
    for (const QJsonValue& entry :
         Json({QStringLiteral("-6"), QStringLiteral("addr"), QStringLiteral("show"),
               QStringLiteral("dev"), link, QStringLiteral("scope"), QStringLiteral("global")}))
        for (const QJsonValue& info :
             entry.toObject().value(QStringLiteral("addr_info")).toArray()) {
            const QJsonObject address = info.toObject();
            // `ip -j` ends the list with an empty entry.
            if (!address.contains(QStringLiteral("local")))
                continue;
            // A missing "dynamic" key reads as false, so an address set by hand gets no suffix.
            addresses << QStringLiteral("%1/%2%3")
                             .arg(address.value(QStringLiteral("local")).toString())
                             .arg(address.value(QStringLiteral("prefixlen")).toInt())
                             .arg(address.value(QStringLiteral("dynamic")).toBool()
                                      ? QStringLiteral(" dynamic")
                                      : QString());
        }
    return addresses;
}

QStringList KernelIpv6DefaultRoutes(const QString& link)
{
    QStringList routes;
    for (const QJsonValue& entry :
         Json({QStringLiteral("-6"), QStringLiteral("route"), QStringLiteral("show"),
               QStringLiteral("default"), QStringLiteral("dev"), link})) {
        const QJsonObject route = entry.toObject();
        // The protocol tells a route learned from a router's advertisement from a static one with
        // the same gateway and metric.
        routes << QStringLiteral("%1 metric %2 proto %3")
                      .arg(route.value(QStringLiteral("gateway")).toString())
                      .arg(route.value(QStringLiteral("metric")).toInt())
                      .arg(route.value(QStringLiteral("protocol")).toString());
    }
    return routes;
}

QString KernelIpv6Switches(const QString& link)
{
    QStringList switches;
    // Names and values alternate in the list before it is joined. Trimming drops the newline that
    // ends each /proc file; a file that can't be opened leaves an empty value after its name.
    for (const char* name : {"disable_ipv6", "accept_ra", "autoconf"})
        switches << QLatin1String(name)
                 << NetSandbox::readFile(QStringLiteral("/proc/sys/net/ipv6/conf/%1/%2")
                                             .arg(link, QLatin1String(name)))
                        .trimmed();
    return switches.join(QLatin1Char(' '));
}

} // namespace quillon::test
