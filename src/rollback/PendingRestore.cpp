/*
 * Keeps one pending restore as a JSON file: the snapshot, its deadline, the owning process and a
 * nonce. Saving replaces the file; loading yields a value only when snapshot, deadline and owner
 * can all be read. Whether a loaded restore still awaits its answer depends on the clock and on
 * the owner being alive, which each platform finds out in its own way.
 */
#include "rollback/PendingRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace quillon {

namespace {

const QString kFileName = QStringLiteral("pending-restore.json");
constexpr int kNonceBytes = 16;

} // namespace

QString PendingRestore::NewNonce()
{
    // 16 bytes from the system's generator give 32 hexadecimal digits.
    QByteArray bytes(kNonceBytes, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

PendingRestoreFile::PendingRestoreFile(OwnFolder folder, QString name)
    : folder_(std::move(folder)), name_(std::move(name))
{
}

PendingRestoreFile PendingRestoreFile::Default()
{
    return {OwnRuntimeFolder(), kFileName};
}

PendingRestoreFile PendingRestoreFile::At(const QString& path)
{
    const QFileInfo file(path);
    return {OwnFolder::Open(file.absolutePath()), file.fileName()};
}

bool PendingRestoreFile::ok() const
{
    return folder_.ok();
}

const QString& PendingRestoreFile::error() const
{
    return folder_.error();
}

QString PendingRestoreFile::path() const
{
    return folder_.filePath(name_);
}

bool PendingRestoreFile::save(const PendingRestore& pending) const
{
    const QJsonObject object{{"snapshot", pending.snapshot.toJson()},
                             {"deadline", pending.deadline.toMSecsSinceEpoch()},
                             {"owner", static_cast<qint64>(pending.owner)},
                             {"nonce", pending.nonce}};
    return folder_.replace(name_, QJsonDocument(object).toJson()).ok();
}

std::optional<PendingRestore> PendingRestoreFile::load() const
{
    QByteArray contents;
    if (!folder_.read(name_, contents).ok() || contents.isEmpty())
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(contents).object();
    const std::optional<MachineSnapshot> snapshot =
        MachineSnapshot::fromJson(object.value("snapshot").toObject());
    // Broken JSON ends here as well: it parses to an empty object, which holds no snapshot.
    if (!snapshot || !object.value("deadline").isDouble() || !object.value("owner").isDouble())
        return std::nullopt;
    return PendingRestore{
        *snapshot, QDateTime::fromMSecsSinceEpoch(object.value("deadline").toInteger()),
        static_cast<pid_t>(object.value("owner").toInteger()), object.value("nonce").toString()};
}

void PendingRestoreFile::remove() const
{
    folder_.remove(name_);
}

bool PendingRestore::awaitsAnswer() const
{
    // msecsTo is negative until the deadline, so 5 seconds before it gives -5000 and passes;
    // afterwards the owner has kStuckOwnerMs more.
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
    // A process handle is signalled once the process has ended, so a wait of zero that times out
    // means it still runs.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
#else
bool ProcessAlive(pid_t pid)
{
    // Signal 0 only checks that the process exists, and EPERM proves that it does. Zero and
    // negative ids would address process groups.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the command name in parentheses: "Z" for a zombie.
    const QByteArray line = stat.readAll();
    // The last parenthesis counts, since the command name may contain some itself: in "7 (a) b) Z"
    // the state stands two characters after it.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}
#endif

} // namespace quillon
