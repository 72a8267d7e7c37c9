#include "lang/LangText.h"

#include "lang/CompiledTexts.h"

#include <iterator>

namespace quillon {

namespace {

// Index order is part of the bases (index * 1000) and the table's ids; never reorder.
constexpr LanguageInfo kLanguages[kLanguageCount] = {
    {0, "de", "Deutsch"},   {1, "en", "English"},       {2, "fr", "Français"},
    {3, "es", "Español"},   {4, "pt", "Português"},     {5, "vn", "tiếng Việt (vn)"},
    {6, "it", "Italiano"},  {7, "pl", "Polski"},        {8, "sv", "Svenska"},
    {9, "cn", "汉语 (cn)"}, {10, "ru", "Русский (ru)"},
};

} // namespace

const LanguageInfo* Languages()
{
    return kLanguages;
}

// The comparison is exact and case-sensitive: "fr" gives 2 * 1000 = 2000, while "FR" gives
// nullopt, on which SelectLanguage keeps the earlier base.
std::optional<int> LanguageBase(const QString& code)
{
    for (const LanguageInfo& language : kLanguages) {
        if (code == QLatin1String(language.code))
            return language.index * kTextsPerLanguage;
    }
    return std::nullopt;
}

} // namespace quillon
