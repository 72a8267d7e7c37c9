#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#ifdef _WIN32
class QLocalServer;
class QLocalSocket;
#else
#include "files/FileDescriptor.h"
class QSocketNotifier;
#endif

namespace quillon {

// One end of the single-instance channel: a local stream socket (AF_UNIX; a named pipe on
// Windows) between two processes of the same user.
class LocalChannel : public QObject {
    Q_OBJECT
public:
    ~LocalChannel() override;
    LocalChannel(const LocalChannel&) = delete;
    LocalChannel& operator=(const LocalChannel&) = delete;

    // The channel to whoever listens at `path`; nullptr when nobody does (a local socket answers
    // at once, a busy pipe within `timeoutMs`), or when the listener is another user.
    static std::unique_ptr<LocalChannel> ConnectTo(const QString& path, int timeoutMs);

    bool IsOpen() const;
    // What has arrived and not been read yet.
    QByteArray ReadAll();
    // Sends all of `data` (the channel's messages are a few lines); closes the channel when the
    // other end has gone.
    void Write(const QByteArray& data);
    // Blocks until something arrives (true) or `timeoutMs` passes or the other end goes
    // (false); -1 waits without bound.
    bool WaitForData(int timeoutMs);
    // Idempotent; disconnected follows once.
    void Close();

signals:
    // From the event loop, for channels the server accepted.
    void readyRead();
    void disconnected();

private:
    friend class LocalChannelServer;
#ifdef _WIN32
    explicit LocalChannel(QLocalSocket* socket);
    QLocalSocket* socket_;
#else
    explicit LocalChannel(int descriptor);
    // Takes everything the socket holds now; false once the other end has gone.
    bool Receive();
    // From now on what arrives is announced with readyRead.
    void WatchFromEventLoop();
    void ReceiveArrived();

    FileDescriptor descriptor_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray received_;
#endif
};

// The listening end: accepts the channels of later starts of the same user and refuses others.
class LocalChannelServer : public QObject {
    Q_OBJECT
public:
    LocalChannelServer();
    ~LocalChannelServer() override;
    LocalChannelServer(const LocalChannelServer&) = delete;
    LocalChannelServer& operator=(const LocalChannelServer&) = delete;

    // Replaces whatever socket file a dead instance left at `path`; false with a warning when
    // the socket cannot be made.
    bool Listen(const QString& path);

signals:
    // The channel is a child of the server; it is the receiver's to delete once done.
    void newChannel(quillon::LocalChannel* channel);

private:
#ifdef _WIN32
    QLocalServer* server_;
#else
    void AcceptWaiting();

    FileDescriptor descriptor_;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
#endif
};

} // namespace quillon
