#pragma once

#include <span>
#include <string_view>

namespace quillon {

// One text of the built-in table: id = language index * 1000 + text number, UTF-8 text.
struct CompiledText {
    int id;
    std::string_view text;
};

// Every text of every language, sorted by id; generated at build time from src/lang/data.
std::span<const CompiledText> CompiledTexts();

// Text numbers run from 0 to kTextsPerLanguage - 1 in every language.
constexpr int kTextsPerLanguage = 1000;

} // namespace quillon
