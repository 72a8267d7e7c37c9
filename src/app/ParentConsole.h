#pragma once

#include "app/CommandLine.h"

namespace quillon {

// On Windows the program is a windowed one, which has no console of its own. A start that
// answers on the command line (--help, --version, -a, -as, --try) attaches to the console of
// the program that started it (cmd, PowerShell), so that its lines and its exit status reach
// the user there as on Linux; output its parent redirected stays where it was sent. Elsewhere
// the program's standard streams are its terminal's already, and this does nothing.
void AttachParentConsoleFor(const CommandLine& line);

// True when results written to standard output reach a console or a redirection the starting
// program gave us, although the program shows its windows.
bool ResultLinesReachTheStarter();

} // namespace quillon
