/*
 * Shortens overlong texts by UTF-16 code units, giving up one more unit where the cut would split
 * a character.
 */
#include "lang/TextLimit.h"

namespace quillon {

QString CutToTextLimit(QString text)
{
    if (text.size() <= kMaxTextLength)
        return text;
    text.truncate(kMaxTextLength);
    // A high surrogate as unit 254 has lost its partner to the cut, so 253 units remain.
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

} // namespace quillon
