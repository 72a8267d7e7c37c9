#include "platform/linux/DeviceDescription.h"

#include "platform/linux/system/AtomicFile.h"

#include <QFileInfo>

namespace quillon {

namespace {

QString UdevProperty(const QByteArray& record, const QByteArray& key)
{
    // The '=' belongs to the prefix: without it, ID_MODEL would also match a line that starts with
    // E:ID_MODEL_FROM_DATABASE.
    const QByteArray prefix = "E:" + key + '=';
    for (const QByteArray& line : record.split('\n'))
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    return {};
}

} // namespace

DeviceDescription::DeviceDescription(QString sysfsRoot, QString udevDataFolder)
    : sysfsRoot_(std::move(sysfsRoot)), udevDataFolder_(std::move(udevDataFolder))
{
}

QString DeviceDescription::model(const LinkRecord& link) const
{
    QByteArray record;
    if (ReadWholeFile(udevDataFolder_ + QStringLiteral("/n%1").arg(link.index), record) != 0)
        return {};
    const QString fromDatabase = UdevProperty(record, "ID_MODEL_FROM_DATABASE");
    return fromDatabase.isEmpty() ? UdevProperty(record, "ID_MODEL") : fromDatabase;
}

QString DeviceDescription::driver(const LinkRecord& link) const
{
    const QFileInfo bound(sysfsRoot_ + QStringLiteral("/class/net/") + link.name
                          + QStringLiteral("/device/driver"));
    // The symlink ends in the driver's own folder, so a target of .../drivers/e1000e gives
    // "e1000e".
    if (bound.isSymLink())
        return QFileInfo(bound.symLinkTarget()).fileName();
    if (!link.kind.isEmpty())
        return link.kind;
    return link.loopback ? QStringLiteral("loopback") : QString();
}

} // namespace quillon
