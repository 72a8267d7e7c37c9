#pragma once

#include "app/InstanceLock.h"
#include "app/InstanceMessages.h"
#include "app/LocalChannel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace quillon {

// The first instance's answer to one later start, sent over that start's connection. Lives
// with the connection: it is gone when the later start has gone.
class InstanceReply : public QObject {
    Q_OBJECT
public:
    explicit InstanceReply(LocalChannel* connection);

    void Started();
    void Out(const QString& line);
    void Err(const QString& line);
    void Document(const QByteArray& json);
    // The later start ends with this status; the connection is closed.
    void End(int status);

private:
    void Send(const InstanceAnswer& answer);

    QPointer<LocalChannel> connection_;
};

// Keeps a second Quillon of the same user away. The first start holds the instance lock
// (InstanceLock: a dead holder never keeps it) and, once it can act, listens on a local socket;
// a later start finds the lock taken and hands its request to the first one (HandOver).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock and the socket live in runtimeFolder; their names carry the instance name and
    // the user id (the user's SID on Windows).
    SingleInstance(const QString& runtimeFolder, const QString& instanceName);
    ~SingleInstance() override;

    // True when this process is the first (or no lock can be had at all, which must not keep
    // the program from starting): it then holds the lock.
    bool TryBecomeFirst();
    // From now on later starts are answered through requestArrived.
    void Listen();

    const QString& serverName() const;
    // Who holds the lock, for a message: "process 123" or the lock file's path.
    QString HolderText() const;

signals:
    // reply is owned by the connection; keep a QPointer to it when answering later.
    void requestArrived(const quillon::InstanceRequest& request, quillon::InstanceReply* reply);

private:
    void Accept(LocalChannel* connection);

    InstanceLock lock_;
    QString serverName_;
    std::unique_ptr<LocalChannelServer> server_;
};

// Where the lock and the socket live, or why they may not live anywhere.
struct InstanceFolder {
    QString path; // "" when there is none
    // Set when another account holds the place: a second start could then not be told from the
    // first, so the program must not start at all; the message says why and what to do.
    QString refusal;
};

// $XDG_RUNTIME_DIR when it is set (QStandardPaths' runtime folder, which must be ours), else our
// private folder in the temporary folder. On Windows the user's own temporary folder.
InstanceFolder SingleInstanceFolder();

inline const QString kInstanceName = QStringLiteral("{DD46D5CA-05FF-4E88-94FA-2EE8BE7E2ED3}");

} // namespace quillon
