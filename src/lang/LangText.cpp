#include "lang/LangText.h"

#include "lang/CompiledTexts.h"
#include "lang/TextLimit.h"

#include <algorithm>

namespace quillon {

QString LangText(Text text)
{
    const int n = static_cast<int>(text);
    // A number outside the range would reach into the neighbouring language's texts.
    if (n < 0 || n >= kCompiledIdsPerLanguage)
        return {};
    const int id = CompiledTextId(CurrentLanguageBase(), n);
    const std::span<const CompiledText> table = CompiledTexts();
    const auto found = std::ranges::lower_bound(table, id, {}, &CompiledText::id);
    if (found == table.end() || found->id != id)
        return {};
    return CutToTextLimit(
        QString::fromUtf8(found->text.data(), static_cast<qsizetype>(found->text.size())));
}

} // namespace quillon
