#pragma once

#include "app/CommandLine.h"

#include <optional>

namespace quillon {

// Answers the command line where the program itself need not start: --help and --version, and a
// start without a display that would wait invisibly for a window nobody sees. Returns the exit
// status then; nothing when the program is to start. Needs no application object and no display.
std::optional<int> AnswerBeforeStart(const CommandLine& line);

} // namespace quillon
