/*
 * Hands out the system bus connection after three checks: a bus seems to exist, the connection is
 * up, and the service has an owner.
 */
#include "platform/linux/system/SystemBus.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QtGlobal>

namespace quillon {

namespace {

bool SystemBusReachable()
{
    // An address set in the environment may name another socket or transport, so the usual socket
    // paths say nothing then.
    if (qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS"))
        return true;
    return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
        || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

} // namespace

std::optional<QDBusConnection> SystemBusWith(const QString& serviceName)
{
    if (!SystemBusReachable())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(serviceName);
    if (!registered.isValid() || !registered.value())
        return std::nullopt;
    return bus;
}

} // namespace quillon
