/*
 * Reads and changes the machine-wide DNS settings by parsing the file at `path_` afresh on each
 * call, so edits by other programs are seen. Getters parse and pick out one value; setters hand a
 * change to `rewrite`, which reads, edits and replaces the file. The first static IPv4 change also
 * leaves a copy of the earlier servers in the runtime folder, which `useAutomaticServers` falls
 * back on when there is no lease.
 */
#include "platform/linux/dns/ResolvConfDns.h"

#include "platform/linux/dns/ResolvConfText.h"
#include "platform/linux/netlink/ErrnoResult.h"
#include "platform/linux/system/AtomicFile.h"

#include <QFile>

namespace quillon {

namespace {

// Drops the read error, which suits the getters. The setters read the file themselves and stop on
// an error, so an unreadable file is not replaced.
QString Read(const QString& path)
{
    QByteArray contents;
    ReadWholeFile(path, contents);
    return QString::fromUtf8(contents);
}

} // namespace

ResolvConfDns::ResolvConfDns(QString path, QString runtimeFolder, DhcpClients dhcp)
    : path_(std::move(path)), runtimeFolder_(std::move(runtimeFolder)), dhcp_(std::move(dhcp))
{
}

std::optional<QStringList> ResolvConfDns::servers(const LinkName&) const
{
    const QStringList servers = ResolvConfText(Read(path_)).nameServers();
    if (servers.isEmpty())
        return std::nullopt;
    return servers;
}

QStringList ResolvConfDns::ipv6Servers(const LinkName&) const
{
    return ResolvConfText(Read(path_)).ipv6NameServers();
}

QString ResolvConfDns::domain(const LinkName&) const
{
    return ResolvConfText(Read(path_)).dnsDomain();
}

ResultCode ResolvConfDns::setServers(const LinkName&, const QStringList& servers)
{
    QByteArray old;
    if (const int error = ReadWholeFile(path_, old); error != 0)
        return ResultOfErrno(error);
    const QString saved = savedServersFile();
    // Saved once: a second static change must not overwrite the original servers with the first
    // static ones. A file without IPv4 servers is saved as an empty list, and restoring that
    // removes the static lines.
    if (!saved.isEmpty() && !QFile::exists(saved)) {
        const QStringList before = ResolvConfText(QString::fromUtf8(old)).nameServers();
        ReplaceFileAtomically(saved, before.join(QLatin1Char('\n')).toUtf8());
    }
    return rewrite([&](ResolvConfText& text) { text.setNameServers(servers); });
}

ResultCode ResolvConfDns::setIpv6Servers(const LinkName&, const QStringList& servers)
{
    return rewrite([&](ResolvConfText& text) { text.setIpv6NameServers(servers); });
}

ResultCode ResolvConfDns::useAutomaticServers(const LinkName& link)
{
    const QStringList leased = dhcp_.leaseNameServers(link.name);
    if (!leased.isEmpty())
        return rewrite([&](ResolvConfText& text) { text.setNameServers(leased); });

    const QString saved = savedServersFile();
    if (saved.isEmpty() || !QFile::exists(saved))
        return rc::Done;
    const QStringList before = Read(saved).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const ResultCode result = rewrite([&](ResolvConfText& text) { text.setNameServers(before); });
    // Kept when the rewrite fails, so a later call can still restore. Once it is gone, the next
    // static change saves the servers afresh.
    if (result == rc::Done)
        QFile::remove(saved);
    return result;
}

ResultCode ResolvConfDns::setDomain(const LinkName&, const QString& domain)
{
    return rewrite([&](ResolvConfText& text) { text.setDnsDomain(domain); });
}

QString ResolvConfDns::savedServersFile() const
{
    if (runtimeFolder_.isEmpty())
        return {};
    return runtimeFolder_ + QStringLiteral("/resolv.conf.nameservers");
}

// Applies one change to the file's current text. Text that comes out the same is not written, so
// repeating a setting leaves the file untouched.
ResultCode ResolvConfDns::rewrite(const std::function<void(ResolvConfText&)>& change) const
{
    QByteArray old;
    if (const int error = ReadWholeFile(path_, old); error != 0)
        return ResultOfErrno(error);
    ResolvConfText text(QString::fromUtf8(old));
    change(text);
    const QByteArray updated = text.text().toUtf8();
    if (updated == old)
        return rc::Done;
    return ResultOfErrno(ReplaceFileAtomically(path_, updated));
}

} // namespace quillon
