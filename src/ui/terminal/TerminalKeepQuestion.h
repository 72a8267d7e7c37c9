#pragma once

#include "engine/ActivationView.h"

#include <cstdio>

namespace quillon {

// "Keep these settings?" on a terminal: Enter keeps them; Ctrl+C, or no answer within the
// seconds, restores. Standard input that ends (no terminal) is no answer.
KeepAnswer AskOnTerminal(std::FILE* out, int seconds);

} // namespace quillon
