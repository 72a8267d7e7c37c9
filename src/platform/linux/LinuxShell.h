#pragma once

#include "platform/Shell.h"

namespace quillon {

// Starts programs without a shell: an executable file as its own argv[0], anything else
// through `xdg-open` with the file or address as its only argument.
class LinuxShell : public Shell {
public:
    // An executable regular file runs in its own folder; another existing file opens with
    // the desktop's handler. False when the file does not exist or nothing could be started.
    bool StartFile(const QString& path) override;
    bool OpenAddress(const QString& address) override;
};

} // namespace quillon
