#include "platform/linux/identity/LinuxMachineIdentity.h"

#include "platform/linux/identity/SambaConfig.h"
#include "platform/linux/system/AtomicFile.h"
#include "platform/linux/system/SystemBus.h"
#include "platform/linux/system/WindowsErrorNumbers.h"
#include "validation/Names.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <climits>
#include <unistd.h>

namespace quillon {

namespace {

constexpr qsizetype NetBiosNameLength = 15;
// Long enough for the desktop's agent to ask for a password when polkit wants one.
constexpr int HostnamedTimeoutMs = 120000;

const QString HostnamedService = QStringLiteral("org.freedesktop.hostname1");
const QString HostnamedPath = QStringLiteral("/org/freedesktop/hostname1");
const QString NetworkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerSettingsPath =
    QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString NetworkManagerSettings = QStringLiteral("org.freedesktop.NetworkManager.Settings");

QString kernelHostName()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return QString::fromUtf8(buffer);
}

bool setKernelHostName(const QByteArray& name)
{
    return ::sethostname(name.constData(), static_cast<size_t>(name.size())) == 0;
}

QDBusMessage hostnamedCall(QDBusConnection& bus, const QString& interface, const QString& method,
                           const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(HostnamedService, HostnamedPath, interface, method);
    message.setArguments(arguments);
    // The methods' own `interactive` argument is the older way; newer hostnamed reads this flag.
    message.setInteractiveAuthorizationAllowed(true);
    return bus.call(message, QDBus::Block, HostnamedTimeoutMs);
}

// hostnamed changes the name of its own UTS namespace; it is ours only when it sees our name.
bool servesThisHost(QDBusConnection& bus)
{
    const QDBusMessage reply =
        hostnamedCall(bus, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                      {HostnamedService, QStringLiteral("Hostname")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QString seen = reply.arguments().front().value<QDBusVariant>().variant().toString();
    return seen == kernelHostName();
}

bool setThroughHostnamed(QDBusConnection& bus, const QString& name)
{
    // polkit may ask the user through the desktop's agent; without an agent it answers at once.
    const bool interactive = true;
    for (const QString& method :
         {QStringLiteral("SetStaticHostname"), QStringLiteral("SetHostname")}) {
        if (hostnamedCall(bus, HostnamedService, method, {name, interactive}).type()
            != QDBusMessage::ReplyMessage)
            return false;
    }
    return true;
}

QDBusMessage networkManagerCall(QDBusConnection& bus, const QString& interface,
                                const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        NetworkManagerService, NetworkManagerSettingsPath, interface, method);
    message.setArguments(arguments);
    // SaveHostname is authorized through polkit, which may ask the user through the agent.
    message.setInteractiveAuthorizationAllowed(true);
    return bus.call(message, QDBus::Block, HostnamedTimeoutMs);
}

QString staticName(const QString& hostnameFile)
{
    QFile file(hostnameFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// NetworkManager stores the name in its own machine's /etc/hostname: it is ours only when it
// knows the static name we have (or none).
bool networkManagerServesThisHost(QDBusConnection& bus, const QString& hostnameFile)
{
    const QDBusMessage reply = networkManagerCall(
        bus, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        {NetworkManagerSettings, QStringLiteral("Hostname")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QString known = reply.arguments().front().value<QDBusVariant>().variant().toString();
    return known.isEmpty() || known == staticName(hostnameFile);
}

} // namespace

LinuxMachineIdentity::LinuxMachineIdentity(QString hostnameFile, QString sambaConfigFile)
    : hostnameFile_(std::move(hostnameFile)), sambaConfigFile_(std::move(sambaConfigFile))
{
}

QString LinuxMachineIdentity::ComputerName() const
{
    return kernelHostName().section(u'.', 0, 0).left(NetBiosNameLength);
}

bool LinuxMachineIdentity::SetComputerName(const QString& name)
{
    // The name set is the NetBIOS name too, which cannot be longer; it would read back cut.
    if (!IsValidComputerName(name))
        return false;
    return applyHostName(name);
}

QString LinuxMachineIdentity::HostName() const
{
    return kernelHostName();
}

bool LinuxMachineIdentity::SetHostName(const QString& name)
{
    return IsValidHostName(name) && applyHostName(name);
}

bool LinuxMachineIdentity::applyHostName(const QString& name) const
{
    // hostnamed keeps /etc/hostname and the kernel's name together where it runs; when it is
    // not running it picks both up from the system on its next start.
    if (auto bus = SystemBusWith(HostnamedService); bus && servesThisHost(*bus))
        return setThroughHostnamed(*bus, name);
    // Without hostnamed NetworkManager keeps /etc/hostname (its own hostname plugin); the
    // running name is still ours to set.
    if (auto bus = SystemBusWith(NetworkManagerService);
        bus && networkManagerServesThisHost(*bus, hostnameFile_)) {
        return networkManagerCall(*bus, NetworkManagerSettings, QStringLiteral("SaveHostname"),
                                  {name})
                   .type()
            == QDBusMessage::ReplyMessage
            && setKernelHostName(name.toLatin1());
    }
    return setDirectly(name);
}

bool LinuxMachineIdentity::setDirectly(const QString& name) const
{
    const QByteArray previous = kernelHostName().toUtf8();
    if (!setKernelHostName(name.toLatin1()))
        return false;
    if (ReplaceFileAtomically(hostnameFile_, name.toLatin1() + '\n') != 0) {
        // The name would not survive a restart: put the old one back so nothing is half done.
        setKernelHostName(previous);
        return false;
    }
    return true;
}

QString LinuxMachineIdentity::WorkgroupName() const
{
    return SambaConfig(sambaConfigFile_).globalValue(QStringLiteral("workgroup"));
}

std::int32_t LinuxMachineIdentity::JoinWorkgroup(const QString& name)
{
    if (!IsValidWorkgroupName(name))
        return static_cast<std::int32_t>(winerror::InvalidWorkgroupName);
    const int error =
        SambaConfig(sambaConfigFile_).setGlobalValue(QStringLiteral("workgroup"), name);
    return static_cast<std::int32_t>(windowsErrorFromErrno(error));
}

} // namespace quillon
