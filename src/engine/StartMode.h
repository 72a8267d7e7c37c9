#pragma once

#include <QString>

namespace quillon {

// Trial: apply like ActivateSilent, then ask on the spot whether to keep the new settings.
enum class StartMode { Normal, Hidden, Activate, ActivateSilent, Trial };

// From the first command-line argument, compared exactly: "-a", "-as", "-h", "--try", else
// Normal.
StartMode StartModeFromArgument(const QString& firstArgument);

} // namespace quillon
