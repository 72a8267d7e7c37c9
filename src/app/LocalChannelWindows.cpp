/*
 * Provides the channel on top of Qt's local sockets, which do the buffering, so no receive buffer
 * is kept here. The socket's readyRead and disconnected signals are passed straight on as the
 * channel's own. The server wraps pending connections in channels that are its children and hands
 * them out through newChannel.
 */
#include "app/LocalChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace quillon {

LocalChannel::LocalChannel(QLocalSocket* socket) : socket_(socket)
{
    // Makes the socket live exactly as long as the channel, whether it was created without a
    // parent or came from the server.
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &LocalChannel::readyRead);
    connect(socket_, &QLocalSocket::disconnected, this, &LocalChannel::disconnected);
}

LocalChannel::~LocalChannel() = default;

std::unique_ptr<LocalChannel> LocalChannel::ConnectTo(const QString& path, int timeoutMs)
{
    auto* socket = new QLocalSocket;
    std::unique_ptr<LocalChannel> channel(new LocalChannel(socket));
    socket->connectToServer(path);
    if (!socket->waitForConnected(timeoutMs))
        return nullptr;
    return channel;
}

bool LocalChannel::IsOpen() const
{
    return socket_->state() == QLocalSocket::ConnectedState;
}

QByteArray LocalChannel::ReadAll()
{
    return socket_->readAll();
}

void LocalChannel::Write(const QByteArray& data)
{
    if (!IsOpen())
        return;
    socket_->write(data);
    // Starts sending now instead of leaving it to an event loop, which a blocking caller may not
    // run.
    socket_->flush();
}

bool LocalChannel::WaitForData(int timeoutMs)
{
    // Buffered data has to be checked first, because waitForReadyRead waits for new data only. The
    // last check catches bytes that are there although the wait failed.
    return socket_->bytesAvailable() > 0 || socket_->waitForReadyRead(timeoutMs)
        || socket_->bytesAvailable() > 0;
}

void LocalChannel::Close()
{
    socket_->disconnectFromServer();
}

LocalChannelServer::LocalChannelServer() : server_(new QLocalServer(this))
{
    // The pipe of this user alone.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may cover several connections, so the queue is emptied until it gives
        // nullptr.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            auto* channel = new LocalChannel(socket);
            channel->setParent(this);
            emit newChannel(channel);
        }
    });
}

LocalChannelServer::~LocalChannelServer()
{
    server_->close();
}

bool LocalChannelServer::Listen(const QString& path)
{
    QLocalServer::removeServer(path);
    if (server_->listen(path))
        return true;
    qWarning("Quillon: cannot listen on %s (%s); a second start will not reach this one",
             qPrintable(path), qPrintable(server_->errorString()));
    return false;
}

} // namespace quillon
