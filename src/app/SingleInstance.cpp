#include "app/SingleInstance.h"

#include "platform/linux/RuntimeFolder.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtGlobal>

#include <memory>
#include <unistd.h>

namespace quillon {

namespace {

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

InstanceReply::InstanceReply(QLocalSocket* connection)
    : QObject(connection), connection_(connection)
{
}

void InstanceReply::Started()
{
    Send({InstanceAnswer::Kind::Started, {}, 0});
}

void InstanceReply::Out(const QString& line)
{
    Send({InstanceAnswer::Kind::Out, line, 0});
}

void InstanceReply::Err(const QString& line)
{
    Send({InstanceAnswer::Kind::Err, line, 0});
}

void InstanceReply::End(int status)
{
    Send({InstanceAnswer::Kind::End, {}, status});
    if (connection_)
        connection_->disconnectFromServer();
}

void InstanceReply::Send(const InstanceAnswer& answer)
{
    if (connection_ && connection_->state() == QLocalSocket::ConnectedState) {
        connection_->write(EncodeAnswer(answer));
        connection_->flush();
    }
}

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
    : lock_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".lock"))),
      serverName_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".socket")))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::TryBecomeFirst()
{
    if (lock_.path().isEmpty()) {
        qWarning(
            "Quillon: no private folder for the instance lock; a second start will not be noticed");
        return true;
    }
    switch (lock_.tryTake()) {
    case InstanceLock::Outcome::Taken:
        return true;
    case InstanceLock::Outcome::HeldByAnother:
        return false;
    case InstanceLock::Outcome::Unavailable:
        break;
    }
    // A folder we cannot write must not keep the program from starting at all.
    qWarning("Quillon: cannot lock %s (%s); a second start will not be noticed",
             qPrintable(lock_.path()), qPrintable(lock_.error()));
    return true;
}

void SingleInstance::Listen()
{
    if (serverName_.isEmpty() || server_)
        return;
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = server_->nextPendingConnection())
            Accept(connection);
    });
    server_->listen(serverName_);
}

void SingleInstance::Accept(QLocalSocket* connection)
{
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    auto reader = std::make_shared<LineReader>();
    const auto readRequest = [this, connection, reader] {
        reader->append(connection->readAll());
        if (const std::optional<QByteArray> line = reader->nextLine()) {
            // One request per connection.
            disconnect(connection, &QLocalSocket::readyRead, this, nullptr);
            if (const std::optional<InstanceRequest> request = DecodeRequest(*line)) {
                emit requestArrived(*request, new InstanceReply(connection));
                return;
            }
        } else if (!reader->broken()) {
            return;
        }
        connection->disconnectFromServer();
    };
    connect(connection, &QLocalSocket::readyRead, this, readRequest);
    // What the later start wrote before we took the connection up may be here already.
    if (connection->bytesAvailable() > 0)
        readRequest();
}

const QString& SingleInstance::serverName() const
{
    return serverName_;
}

QString SingleInstance::HolderText() const
{
    const qint64 holder = lock_.recordedHolder();
    return holder > 0 ? QStringLiteral("process %1").arg(holder) : lock_.path();
}

} // namespace quillon
