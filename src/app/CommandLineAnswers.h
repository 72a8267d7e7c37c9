#pragma once

#include "app/CommandLine.h"

#include <optional>

namespace quillon {

// Exit status of a start that would only show windows (no -a or -as) where there is no display.
constexpr int kNoDisplayStatus = 4;

// Answers the command line where the program itself need not start: --help and --version, and a
// start without a display that would wait invisibly for a window nobody sees. Returns the exit
// status then; nothing when the program is to start. Needs no application object and no display.
std::optional<int> AnswerBeforeStart(const CommandLine& line);

} // namespace quillon
