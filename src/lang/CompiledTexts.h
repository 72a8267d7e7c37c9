#pragma once

#include <span>
#include <string_view>

namespace quillon {

// One text of the built-in table: id = language index * kCompiledIdsPerLanguage + text number,
// UTF-8 text.
struct CompiledText {
    int id;
    std::string_view text;
};

// Every text of every language, sorted by id; generated at build time from src/lang/data.
std::span<const CompiledText> CompiledTexts();

// A language's base, as settings and windows know it, is its index * kTextsPerLanguage.
constexpr int kTextsPerLanguage = 1000;
// Text numbers run from 0 to kCompiledIdsPerLanguage - 1 in every language: the texts added
// after the first thousand are numbered from 1000 on.
constexpr int kCompiledIdsPerLanguage = 10000;

constexpr int CompiledTextId(int languageBase, int number)
{
    return languageBase / kTextsPerLanguage * kCompiledIdsPerLanguage + number;
}

} // namespace quillon
