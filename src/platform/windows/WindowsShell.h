#pragma once

#include "platform/Shell.h"

namespace quillon {

// A program file (.exe, .com) is started with CreateProcessW in its own folder, every other
// file and every address goes to the shell's handler for it (ShellExecuteExW, verb "open").
class WindowsShell : public Shell {
public:
    // Missing when the file does not exist, NotStarted when nothing could be started.
    StartOutcome StartFile(const QString& path) override;
    bool OpenAddress(const QString& address) override;
};

} // namespace quillon
