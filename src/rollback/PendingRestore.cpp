#include "rollback/PendingRestore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace quillon {

QString PendingRestore::DefaultPath()
{
#ifdef _WIN32
    // Windows has no runtime folder; each account's temporary folder is its own.
    QString folder = QDir::tempPath();
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/quillon-") + QString::number(::getuid());
#endif
    folder += QStringLiteral("/quillon");
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QStringLiteral("/pending-restore.json");
}

bool PendingRestore::save(const QString& path) const
{
    QJsonObject object{{"snapshot", snapshot.toJson()},
                       {"deadline", deadline.toMSecsSinceEpoch()},
                       {"owner", static_cast<qint64>(owner)}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson());
    return file.commit();
}

std::optional<PendingRestore> PendingRestore::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    const std::optional<MachineSnapshot> snapshot =
        MachineSnapshot::fromJson(object.value("snapshot").toObject());
    if (!snapshot || !object.value("deadline").isDouble() || !object.value("owner").isDouble())
        return std::nullopt;
    return PendingRestore{*snapshot,
                          QDateTime::fromMSecsSinceEpoch(object.value("deadline").toInteger()),
                          static_cast<pid_t>(object.value("owner").toInteger())};
}

void PendingRestore::remove(const QString& path)
{
    QFile::remove(path);
}

bool PendingRestore::awaitsAnswer() const
{
    return deadline.msecsTo(QDateTime::currentDateTimeUtc()) <= kStuckOwnerMs
        && ProcessAlive(owner);
}

#ifdef _WIN32
bool ProcessAlive(pid_t pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(pid));
    // A process we may not open is still there.
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
#else
bool ProcessAlive(pid_t pid)
{
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the command name in parentheses: "Z" for a zombie.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}
#endif

} // namespace quillon
