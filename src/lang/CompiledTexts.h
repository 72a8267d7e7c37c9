#pragma once

#include <span>
#include <string_view>

namespace quillon {

// One text of the built-in table: id = language index * kTextNumberLimit + text number, UTF-8
// text.
struct CompiledText {
    int id;
    std::string_view text;
};

// Every text of every language, sorted by id; generated at build time from src/lang/data.
std::span<const CompiledText> CompiledTexts();

// The languages' bases step by this much (index * 1000); the texts of a base are numbered
// from 0 to kTextNumberLimit - 1.
constexpr int kTextsPerLanguage = 1000;
constexpr int kTextNumberLimit = 10000;

} // namespace quillon
