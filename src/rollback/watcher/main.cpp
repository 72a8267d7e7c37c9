// quillon-restore-watcher PENDING-FILE: started detached before an activation changes anything
// when the user asked to confirm new settings. It waits for the deadline in the file; if the
// program that took the snapshot is gone by then (killed, its session ended) and the file is
// still there, it puts the old state back, reports each group on standard error (the journal
// or the terminal it was started from), removes the file and ends with status 1 when a group
// did not come back. It ends at once when the file goes, which is how the program says the
// outcome is decided. An adapter kept in
// NetworkManager's checkpoint is NetworkManager's to roll back; the watcher puts back the rest.
#include "platform/PlatformChoice.h"
#include "platform/PlatformError.h"
#include "rollback/PendingRestore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

constexpr int PollMs = 200;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon-restore-watcher PENDING-FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    for (;;) {
        const std::optional<quillon::PendingRestore> pending = quillon::PendingRestore::load(path);
        if (!pending)
            return 0;
        const qint64 overdue = pending->deadline.msecsTo(QDateTime::currentDateTimeUtc());
        if (overdue >= 0 && !pending->awaitsAnswer())
            break;
        QThread::msleep(PollMs);
    }
    const std::optional<quillon::PendingRestore> pending = quillon::PendingRestore::load(path);
    if (!pending)
        return 0;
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
    quillon::PendingRestore::remove(path);
    return status;
}
