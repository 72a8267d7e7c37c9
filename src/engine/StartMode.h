#pragma once

#include <QString>

namespace quillon {

enum class StartMode { Normal, Hidden, Activate, ActivateSilent };

// From the first command-line argument, compared exactly: "-a", "-as", "-h", else Normal.
StartMode StartModeFromArgument(const QString& firstArgument);

} // namespace quillon
