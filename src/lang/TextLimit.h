#pragma once

#include <QString>

namespace quillon {

// The longest text LangText hands out, in UTF-16 code units, as the string loader of the
// original program did.
constexpr qsizetype kMaxTextLength = 254;

// `text` cut to kMaxTextLength code units, without leaving half of a surrogate pair at the end.
QString CutToTextLimit(QString text);

} // namespace quillon
