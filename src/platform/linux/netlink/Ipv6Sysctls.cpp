#include "platform/linux/netlink/Ipv6Sysctls.h"

#include "files/FileReplacement.h"
#include "validation/Names.h"

#include <cerrno>

namespace quillon {

namespace {

// The name is checked before it becomes a path: no "..", no "/", nothing but a link's name.
std::optional<QString> SwitchPath(const QString& link, const char* name)
{
    if (!IsValidInterfaceName(link))
        return std::nullopt;
    return QStringLiteral("/proc/sys/net/ipv6/conf/%1/%2").arg(link, QLatin1String(name));
}

std::optional<int> ReadSwitch(const QString& link, const char* name)
{
    const std::optional<QString> path = SwitchPath(link, name);
    QByteArray contents;
    if (!path || !ReadOwnFile(*path, contents).ok())
        return std::nullopt;
    bool number = false;
    const int value = contents.trimmed().toInt(&number);
    return number ? std::optional<int>(value) : std::nullopt;
}

int WriteSwitch(const QString& link, const char* name, int value)
{
    const std::optional<QString> path = SwitchPath(link, name);
    if (!path)
        return EINVAL;
    return WriteKernelSetting(*path, QByteArray::number(value) + '\n').error;
}

} // namespace

std::optional<Ipv6Switches> ReadIpv6Switches(const QString& link)
{
    const std::optional<int> disabled = ReadSwitch(link, "disable_ipv6");
    const std::optional<int> acceptRa = ReadSwitch(link, "accept_ra");
    const std::optional<int> autoconf = ReadSwitch(link, "autoconf");
    const std::optional<int> forwarding = ReadSwitch(link, "forwarding");
    if (!disabled || !acceptRa || !autoconf || !forwarding)
        return std::nullopt;
    return Ipv6Switches{*disabled != 0, *acceptRa, *autoconf != 0, *forwarding != 0};
}

int SetIpv6Disabled(const QString& link, bool disabled)
{
    return WriteSwitch(link, "disable_ipv6", disabled ? 1 : 0);
}

int SetAcceptRouterAdvertisements(const QString& link, int value)
{
    return WriteSwitch(link, "accept_ra", value);
}

int SetIpv6Autoconfiguration(const QString& link, bool on)
{
    return WriteSwitch(link, "autoconf", on ? 1 : 0);
}

} // namespace quillon
