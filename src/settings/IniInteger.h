#pragma once

#include <QByteArrayView>
#include <optional>

namespace quillon {

// An integer as the settings file stores it: optional sign, then decimal digits, or
// hexadecimal digits after "0x" or "$" (up to 8 of them; $FFFFFFFF is -1, as a 32-bit value
// reads). Anything else, or a decimal value beyond 32 bits, gives nullopt.
std::optional<int> ParseIniInteger(QByteArrayView text);

} // namespace quillon
