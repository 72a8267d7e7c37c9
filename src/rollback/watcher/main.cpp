// quillon-restore-watcher PENDING-FILE NONCE: started detached before an activation changes
// anything when the user asked to confirm new settings. It waits for the deadline in the file;
// if the program that took the snapshot is gone by then (killed, its session ended) and the file
// is still there, it puts the old state back, reports each group on standard error (the journal
// or the terminal it was started from), removes the file and ends with status 1 when a group
// did not come back. It ends at once when the file goes, which is how the program says the
// outcome is decided. An adapter kept in
// NetworkManager's checkpoint is NetworkManager's to roll back; the watcher puts back the rest.
//
// It acts only on the snapshot it was started for: the file must lie in a folder of its own
// user that nobody else can write in, be a regular file of that user, and carry NONCE. The
// snapshot and its program are the ones of the first reading; later readings may only move the
// deadline (the program does when it asks its question) or end the watch.
#include "platform/PlatformChoice.h"
#include "platform/PlatformError.h"
#include "rollback/PendingRestore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

constexpr int PollMs = 200;

// The deadline of the file while it still carries our nonce; nullopt once it does not.
std::optional<QDateTime> OurDeadline(const quillon::PendingRestoreFile& file, const QString& nonce)
{
    const std::optional<quillon::PendingRestore> pending = file.load();
    if (!pending || pending->nonce != nonce)
        return std::nullopt;
    return pending->deadline;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillon-restore-watcher PENDING-FILE NONCE\n");
        return 2;
    }
    const quillon::PendingRestoreFile file =
        quillon::PendingRestoreFile::At(QString::fromLocal8Bit(argv[1]));
    const QString nonce = QString::fromLocal8Bit(argv[2]);
    if (!file.ok()) {
        std::fprintf(stderr, "quillon-restore-watcher: nothing watched: %s\n",
                     qPrintable(file.error()));
        return 1;
    }
    const std::optional<quillon::PendingRestore> pending = file.load();
    if (!pending || nonce.isEmpty() || pending->nonce != nonce) {
        if (pending)
            std::fprintf(stderr,
                         "quillon-restore-watcher: %s is not the snapshot this watcher "
                         "was started for; nothing restored\n",
                         qPrintable(file.path()));
        return 0;
    }
    for (;;) {
        const std::optional<QDateTime> deadline = OurDeadline(file, nonce);
        if (!deadline)
            return 0;
        // The program of the first reading, at the deadline it has set since.
        quillon::PendingRestore current = *pending;
        current.deadline = *deadline;
        const qint64 overdue = deadline->msecsTo(QDateTime::currentDateTimeUtc());
        if (overdue >= 0 && !current.awaitsAnswer())
            break;
        QThread::msleep(PollMs);
    }
    int status = 0;
    try {
        const auto platform = quillon::CreatePlatformFromEnvironment();
        for (const quillon::GroupRestore& group :
             quillon::RestoreSnapshot(*platform, pending->snapshot)) {
            // NetworkManager rolls those back by itself at its own time, a little later.
            if (pending->snapshot.adapterCheckpointed && quillon::InAdapterCheckpoint(group.group))
                continue;
            if (group.restored) {
                std::fprintf(stderr, "quillon-restore-watcher: %s restored\n",
                             qPrintable(quillon::GroupName(group.group)));
                continue;
            }
            std::fprintf(stderr, "quillon-restore-watcher: %s NOT restored: %s\n",
                         qPrintable(quillon::GroupName(group.group)), qPrintable(group.difference));
            status = 1;
        }
    } catch (const quillon::PlatformError& error) {
        std::fprintf(stderr, "quillon-restore-watcher: nothing restored: %s\n", error.what());
        status = 1;
    }
    if (OurDeadline(file, nonce))
        file.remove();
    return status;
}
