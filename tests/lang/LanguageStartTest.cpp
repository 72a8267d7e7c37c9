/*
 * Checks the language before a known one is chosen. The selection is global, so within one process
 * the test that expects an empty code must run before the one that selects xx.
 */
#include "lang/LangText.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(LanguageStart, BeforeAnySelectionTheTextsAreGermanAndTheCodeIsEmpty)
{
    EXPECT_EQ(CurrentLanguageBase(), 0);
    EXPECT_EQ(CurrentLanguageCode(), QString());
    EXPECT_EQ(LangText(Text::Activate), QStringLiteral("Setzen"));
}

TEST(LanguageStart, AnUnrecognisedStoredCodeKeepsGermanButIsRemembered)
{
    SelectLanguage(QStringLiteral("xx"));
    EXPECT_EQ(CurrentLanguageBase(), 0);
    EXPECT_EQ(CurrentLanguageCode(), QStringLiteral("xx"));
    EXPECT_EQ(LangText(Text::Activate), QStringLiteral("Setzen"));
}

} // namespace
} // namespace quillon
