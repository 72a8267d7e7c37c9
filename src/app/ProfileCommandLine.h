#pragma once

#include "cli/ProfileCommand.h"

namespace quillon {

// quillon --list, --show, --export, --import and -as N --check: answered on the terminal
// without a window or the single-instance lock (they change at most settings.ini, which is
// replaced in one step). Returns the exit status.
int RunProfileCommandLine(int argc, char** argv, const ProfileCommand& command);

} // namespace quillon
