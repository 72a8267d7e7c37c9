#include "platform/linux/system/NetworkManagerNames.h"

#include "platform/linux/system/SystemBus.h"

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

} // namespace

QString ActiveConnectionName(const QString& interfaceName)
{
    const auto bus = SystemBusWith(kService);
    if (!bus)
        return {};
    QDBusMessage byName =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/NetworkManager"),
                                       kService, QStringLiteral("GetDeviceByIpIface"));
    byName << interfaceName;
    const QDBusMessage device = bus->call(byName);
    if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty())
        return {};
    const QString active =
        Property(*bus, device.arguments().first().value<QDBusObjectPath>().path(),
                 kService + QStringLiteral(".Device"), QStringLiteral("ActiveConnection"))
            .value<QDBusObjectPath>()
            .path();
    if (active.isEmpty() || active == QLatin1String("/"))
        return {};
    return Property(*bus, active, kService + QStringLiteral(".Connection.Active"),
                    QStringLiteral("Id"))
        .toString();
}

} // namespace quillon
