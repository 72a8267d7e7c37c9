#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace quillon {

// Keeps a second Quillon of the same user away. The first start holds a lock file (one that a
// crashed process does not leave held) and listens on a local socket; a later start finds the
// lock taken, knocks on the socket so that the first one comes to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock and the socket live in runtimeFolder; their names carry the instance name and
    // the user id (the user's SID on Windows).
    SingleInstance(const QString& runtimeFolder, const QString& instanceName);
    ~SingleInstance() override;

    // True when this process is the first: it then holds the lock and listens for later starts.
    bool TryBecomeFirst();
    // From a later start: tells the first instance that someone tried to start again.
    void WakeFirstInstance() const;

signals:
    void wakeRequested();

private:
    void Listen();

    QString lockPath_;
    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

// $XDG_RUNTIME_DIR when it is set (QStandardPaths' runtime folder, which must be ours), else our
// private folder in the temporary folder; "" when there is none. On Windows the user's own
// temporary folder.
QString SingleInstanceFolder();

inline const QString kInstanceName = QStringLiteral("{DD46D5CA-05FF-4E88-94FA-2EE8BE7E2ED3}");

} // namespace quillon
