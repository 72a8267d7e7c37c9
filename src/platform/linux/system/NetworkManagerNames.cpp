#include "platform/linux/system/NetworkManagerNames.h"

#include "platform/linux/system/SystemBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace quillon {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");

QVariant Property(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = bus.call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// The device's object path; "" when NetworkManager does not know it.
QString DevicePath(const QDBusConnection& bus, const QString& interfaceName)
{
    QDBusMessage byName =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/NetworkManager"),
                                       kService, QStringLiteral("GetDeviceByIpIface"));
    byName << interfaceName;
    const QDBusMessage device = bus.call(byName);
    if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty())
        return {};
    return device.arguments().first().value<QDBusObjectPath>().path();
}

// An object path property; "" for none ("/").
QString PathProperty(const QDBusConnection& bus, const QString& path, const QString& interface,
                     const QString& name)
{
    const QString value = Property(bus, path, interface, name).value<QDBusObjectPath>().path();
    return value == QLatin1String("/") ? QString() : value;
}

} // namespace

QString ActiveConnectionName(const QString& interfaceName)
{
    const auto bus = SystemBusWith(kService);
    if (!bus)
        return {};
    const QString device = DevicePath(*bus, interfaceName);
    if (device.isEmpty())
        return {};
    const QString active = PathProperty(*bus, device, kService + QStringLiteral(".Device"),
                                        QStringLiteral("ActiveConnection"));
    if (active.isEmpty())
        return {};
    return Property(*bus, active, kService + QStringLiteral(".Connection.Active"),
                    QStringLiteral("Id"))
        .toString();
}

NetworkManagerNetwork NetworkOfDevice(const QString& interfaceName)
{
    NetworkManagerNetwork network;
    const auto bus = SystemBusWith(kService);
    const QString device = bus ? DevicePath(*bus, interfaceName) : QString();
    if (device.isEmpty())
        return network;
    const QString accessPoint =
        PathProperty(*bus, device, kService + QStringLiteral(".Device.Wireless"),
                     QStringLiteral("ActiveAccessPoint"));
    if (!accessPoint.isEmpty()) {
        const QString pointInterface = kService + QStringLiteral(".AccessPoint");
        // SSIDs are bytes; UTF-8 is what nearly every network uses for its name.
        network.ssid = QString::fromUtf8(
            Property(*bus, accessPoint, pointInterface, QStringLiteral("Ssid")).toByteArray());
        network.bssid = Property(*bus, accessPoint, pointInterface, QStringLiteral("HwAddress"))
                            .toString()
                            .toUpper();
    }
    const QString lease = PathProperty(*bus, device, kService + QStringLiteral(".Device"),
                                       QStringLiteral("Dhcp4Config"));
    if (!lease.isEmpty()) {
        const QVariantMap options = qdbus_cast<QVariantMap>(Property(
            *bus, lease, kService + QStringLiteral(".DHCP4Config"), QStringLiteral("Options")));
        network.dhcpServer = options.value(QStringLiteral("dhcp_server_identifier")).toString();
        network.dhcpDomain = options.value(QStringLiteral("domain_name")).toString();
    }
    return network;
}

} // namespace quillon
