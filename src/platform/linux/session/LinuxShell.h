#pragma once

#include "platform/Shell.h"

namespace quillon {

// Starts programs without a shell parsing any path: a file as a script or program, in its
// own folder; an address through `xdg-open` as its only argument.
class LinuxShell : public Shell {
public:
    // An executable file runs directly (an executable text without a "#!" line, as the POSIX
    // shells do, with /bin/sh). A file that is not executable runs with the interpreter its
    // "#!" line names, or with /bin/sh when its name ends in ".sh"; any other is NotRunnable:
    // handing a script to a desktop opener would show it in an editor, not run it.
    StartOutcome StartFile(const QString& path) override;
    bool OpenAddress(const QString& address) override;
};

} // namespace quillon
