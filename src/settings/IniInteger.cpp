#include "settings/IniInteger.h"

#include "settings/cipher/HexDigit.h"

#include <cstdint>

namespace quillon {

namespace {

std::optional<std::int64_t> Digits(QByteArrayView digits, int base, std::int64_t limit)
{
    // A lone sign or a bare "0x" ends up here and is no number.
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so the value stays far below the 64-bit range however long the
        // text is.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int> ParseIniInteger(QByteArrayView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text = text.sliced(1);
    }
    std::optional<std::int64_t> magnitude;
    if (text.startsWith("0x") || text.startsWith("0X"))
        magnitude = Digits(text.sliced(2), 16, 0xFFFFFFFF);
    else if (text.startsWith('$'))
        magnitude = Digits(text.sliced(1), 16, 0xFFFFFFFF);
    else
        magnitude = Digits(text, 10, negative ? 2147483648LL : 2147483647LL);
    // The decimal limit depends on the sign: -2147483648 passes, 2147483648 does not.
    if (!magnitude)
        return std::nullopt;
    // Going through 32 unsigned bits wraps large hexadecimal values: $FFFFFFFF is 4294967295 and
    // becomes -1.
    const auto bits = static_cast<std::uint32_t>(negative ? -*magnitude : *magnitude);
    return static_cast<int>(bits);
}

} // namespace quillon
