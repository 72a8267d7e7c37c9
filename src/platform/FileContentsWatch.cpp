/*
 * Signals about the file and about its folder both lead to Look, which rereads the whole file and
 * calls back only when the bytes differ from those last seen.
 */
#include "platform/FileContentsWatch.h"

#include <QFile>
#include <QFileInfo>

namespace quillon {

namespace {

// A file that cannot be opened reads as empty, so a missing file that appears empty is no change.
QByteArray ContentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

FileContentsWatch::FileContentsWatch(QString path, LinksChanged changed)
    : path_(std::move(path)), changed_(std::move(changed)), lastContents_(ContentsOf(path_))
{
    watcher_.addPath(QFileInfo(path_).absolutePath());
    watcher_.addPath(path_);
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_, [this] { Look(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_,
                     [this] { Look(); });
}

void FileContentsWatch::Look()
{
    if (!watcher_.files().contains(path_))
        watcher_.addPath(path_); // a new file stands under the name now
    QByteArray contents = ContentsOf(path_);
    if (contents == lastContents_)
        return;
    // Stored before the callback runs, so the next look compares with what was just reported.
    lastContents_ = std::move(contents);
    changed_();
}

} // namespace quillon
