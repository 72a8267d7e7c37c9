#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>

#include <sddl.h>

#include <vector>
#else
#include "platform/linux/RuntimeFolder.h"

#include <unistd.h>
#endif

namespace quillon {

namespace {

constexpr int kWakeTimeoutMs = 1000;

#ifdef _WIN32
// The SID of the account the process runs as ("S-1-5-21-..."); "" when the token cannot be read.
QString CurrentUserKey()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    QString key;
    wchar_t* text = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        key = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return key;
}
#else
QString CurrentUserKey()
{
    return QString::number(::getuid());
}
#endif

QString PerUserName(const QString& instanceName)
{
    return instanceName + QLatin1Char('-') + CurrentUserKey();
}

// "" without a folder: a bare name would land in whatever folder we were started in.
QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace

QString SingleInstanceFolder()
{
#ifdef _WIN32
    // Each account has a temporary folder of its own that other accounts cannot write to.
    return QDir::tempPath();
#else
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    // Never the temporary folder itself: anyone could put a lock and a socket of that name there
    // first and keep us from starting, or take our knock.
    return PrivateTemporaryFolder();
#endif
}

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& instanceName)
    : lockPath_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".lock"))),
      serverName_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".socket"))),
      lock_(lockPath_)
{
    // Only a dead owner makes the lock stale; a long-running first instance must keep it.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lock_.isLocked())
        lock_.unlock();
}

bool SingleInstance::TryBecomeFirst()
{
    if (lockPath_.isEmpty()) {
        qWarning(
            "Quillon: no private folder for the instance lock; a second start will not be noticed");
        return true;
    }
    // tryLock removes a lock whose process has gone (a crash, a kill) and takes it.
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError)
            return false;
        // A folder we cannot write must not keep the program from starting at all.
        qWarning("Quillon: cannot create %s; a second start will not be noticed",
                 qPrintable(lockPath_));
    }
    Listen();
    return true;
}

void SingleInstance::Listen()
{
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* knock = server_->nextPendingConnection()) {
            connect(knock, &QLocalSocket::disconnected, knock, &QObject::deleteLater);
            knock->disconnectFromServer();
            emit wakeRequested();
        }
    });
    server_->listen(serverName_);
}

void SingleInstance::WakeFirstInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kWakeTimeoutMs))
        return;
    // The connection itself is the message.
    socket.disconnectFromServer();
}

} // namespace quillon
