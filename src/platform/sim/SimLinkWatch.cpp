/*
 * Runs a callback when the state file's bytes differ from those last seen. File and folder signals
 * both lead to Look(), so several signals for one write give one callback.
 */
#include "platform/sim/SimLinkWatch.h"

#include <QFile>
#include <QFileInfo>

namespace quillon {

namespace {

QByteArray ContentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The first contents are only the baseline and cause no callback.
SimLinkWatch::SimLinkWatch(QString stateFile, LinksChanged changed)
    : stateFile_(std::move(stateFile)),
      changed_(std::move(changed)),
      lastContents_(ContentsOf(stateFile_))
{
    watcher_.addPath(QFileInfo(stateFile_).absolutePath());
    watcher_.addPath(stateFile_);
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_, [this] { Look(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_,
                     [this] { Look(); });
}

void SimLinkWatch::Look()
{
    if (!watcher_.files().contains(stateFile_))
        watcher_.addPath(stateFile_); // a new file stands under the name now
    QByteArray contents = ContentsOf(stateFile_);
    if (contents == lastContents_)
        return;
    // Stored before the callback, so a nested Look() finds nothing new.
    lastContents_ = std::move(contents);
    changed_();
}

} // namespace quillon
