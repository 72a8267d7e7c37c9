#pragma once

#include "platform/LinkWatch.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QString>

namespace quillon {

// The simulated machine's links change when its state file does, whoever wrote it. The file is
// replaced by renaming, which ends a watch on the file itself, so its folder is watched too;
// only a change of the contents counts.
class SimLinkWatch : public LinkWatch {
public:
    SimLinkWatch(QString stateFile, LinksChanged changed);

private:
    void Look();

    QString stateFile_;
    LinksChanged changed_;
    QFileSystemWatcher watcher_;
    QByteArray lastContents_;
};

} // namespace quillon
