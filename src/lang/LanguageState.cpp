#include "lang/LangText.h"

#include "lang/CompiledTexts.h"

namespace quillon {

namespace {

// The process-wide current language. Only the user-interface thread touches it, so it needs
// no lock. The code starts empty: start-up selects the stored Language value ("en" by default).
struct LanguageState {
    QString code;
    int base = 0;
};

LanguageState& State()
{
    static LanguageState state;
    return state;
}

bool IsLanguageBase(int base)
{
    return base >= 0 && base < kLanguageCount * kTextsPerLanguage && base % kTextsPerLanguage == 0;
}

} // namespace

QString CurrentLanguageCode()
{
    return State().code;
}

int CurrentLanguageBase()
{
    return State().base;
}

void SetCurrentLanguageCode(const QString& code)
{
    State().code = code;
}

void SetCurrentLanguageBase(int base)
{
    if (IsLanguageBase(base))
        State().base = base;
}

void SelectLanguage(const QString& code)
{
    SetCurrentLanguageCode(code);
    if (const std::optional<int> base = LanguageBase(code))
        SetCurrentLanguageBase(*base);
}

} // namespace quillon
