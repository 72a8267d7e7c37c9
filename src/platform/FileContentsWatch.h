#pragma once

#include "platform/LinkWatch.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QString>

namespace quillon {

// A file that tells of the links when it changes, whoever writes it: the simulated machine's
// state file, a resolver's list of name servers. Such files are replaced by renaming, which ends
// a watch on the file itself, so its folder is watched too; only a change of the contents
// counts. A file that is not there yet counts from when it comes.
class FileContentsWatch : public LinkWatch {
public:
    FileContentsWatch(QString path, LinksChanged changed);

private:
    void Look();

    QString path_;
    LinksChanged changed_;
    QFileSystemWatcher watcher_;
    QByteArray lastContents_;
};

} // namespace quillon
