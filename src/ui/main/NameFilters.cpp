#include "ui/main/NameFilters.h"

namespace quillon {

namespace {

// Space to dollar, ampersand to comma, slash, colon to at sign, brackets, backslash and caret,
// grave accent, braces, bar and tilde. Letters, digits, % - . _ and everything above 0x7E pass.
bool IsForbidden(char16_t c, bool allowSpace)
{
    if (c == u' ') {
        return !allowSpace;
    }
    return (c >= 0x21 && c <= 0x24) || (c >= 0x26 && c <= 0x2C) || c == 0x2F
        || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x5E) || c == 0x60
        || (c >= 0x7B && c <= 0x7E);
}

} // namespace

FilteredName RemoveForbiddenNameCharacters(const QString& text, bool allowSpace)
{
    FilteredName result;
    result.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsForbidden(text[i].unicode(), allowSpace)) {
            if (result.firstRemoved < 0) {
                result.firstRemoved = result.text.size();
            }
            continue;
        }
        result.text.append(text[i]);
    }
    return result;
}

} // namespace quillon
