#pragma once

#include "lang/Text.h"

#include <QString>
#include <optional>

namespace quillon {

// The text in the current language; "" when the current language has no such text (no fallback)
// and for any number outside 0..9999. Cut to 254 UTF-16 code units; looked up anew on every call.
QString LangText(Text text);

// Base (index * 1000) of the language whose code is exactly `code`; nullopt for any other text.
std::optional<int> LanguageBase(const QString& code);

// "" until start-up selects the stored Language value (whose default is "en"); afterwards the
// code last selected, also when it is none of the eleven.
QString CurrentLanguageCode();
int CurrentLanguageBase(); // 0 (German) until a recognised code is selected

void SetCurrentLanguageCode(const QString& code);
// Ignores anything but one of the eleven bases (0, 1000, ..., 10000).
void SetCurrentLanguageBase(int base);
// Sets the code, and the base when the code is one of the eleven.
void SelectLanguage(const QString& code);

// The eleven languages in index order.
struct LanguageInfo {
    int index;
    const char* code; // "de", "en", ...
    const char* itemText; // "Deutsch", "English", ... as the language list shows it (UTF-8)
};
const LanguageInfo* Languages(); // 11 entries
constexpr int kLanguageCount = 11;

} // namespace quillon
