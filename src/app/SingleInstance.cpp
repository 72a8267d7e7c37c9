#include "app/SingleInstance.h"

#include "platform/linux/RuntimeFolder.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtGlobal>

#include <unistd.h>

namespace quillon {

namespace {

constexpr int kWakeTimeoutMs = 1000;

QString PerUserName(const QString& instanceName)
{
    return instanceName + QLatin1Char('-') + QString::number(::getuid());
}

// "" without a folder: a bare name would land in whatever folder we were started in.
QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace

QString SingleInstanceFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    // Never the temporary folder itself: anyone could put a lock and a socket of that name there
    // first and keep us from starting, or take our knock.
    return PrivateTemporaryFolder();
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
