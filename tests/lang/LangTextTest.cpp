/*
 * Selects one language after another and checks the code, the base and the texts that follow from
 * the choice. The selection is global and outlives a test, so the fixture puts German back each
 * time. SelectLanguage stores even a code it does not know but moves the base only for a known
 * one; LangText then finds a text by its number within the current language and gives an empty
 * string where there is none.
 */
#include "lang/LangText.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quillon {
namespace {

const QString kEnglish393 = QStringLiteral("Double-click to copy this address to the entry fields");
const QString kEnglish392 = QStringLiteral("Arrange addresses by drag & drop");

QStringList AllCodes()
{
    QStringList codes;
    for (int i = 0; i < kLanguageCount; ++i)
        codes << QString::fromLatin1(Languages()[i].code);
    return codes;
}

class LangTextTest : public testing::Test {
protected:
    // This restores the base 0 but leaves the code de, not the empty code of a program that has
    // selected nothing yet.
    void TearDown() override { SelectLanguage(QStringLiteral("de")); }
};

TEST_F(LangTextTest, SelectingACodeSetsCodeAndBase)
{
    SelectLanguage(QStringLiteral("en"));
    EXPECT_EQ(CurrentLanguageCode(), QStringLiteral("en"));
    EXPECT_EQ(CurrentLanguageBase(), 1000);
    EXPECT_EQ(LangText(Text::Activate), QStringLiteral("Activate"));
}

TEST_F(LangTextTest, AnUnrecognisedCodeChangesOnlyTheCode)
{
    // Russian has the highest base, 10000, so a fall back to German's 0 could not go unnoticed.
    SelectLanguage(QStringLiteral("ru"));
    for (const char* code : {"xx", "EN", "en ", "", "vi", "zh"}) {
        SelectLanguage(QString::fromUtf8(code));
        EXPECT_EQ(CurrentLanguageCode(), QString::fromUtf8(code));
        EXPECT_EQ(CurrentLanguageBase(), 10000) << "after \"" << code << "\"";
    }
}

TEST_F(LangTextTest, LanguageBaseKnowsExactlyTheElevenCodes)
{
    // The bases rise by 1000 in the order of the languages. Codes must match exactly in case and
    // blanks, and Vietnamese and Chinese go by vn and cn, so vi and zh are unknown.
    const struct {
        const char* code;
        std::optional<int> base;
    } cases[] = {
        {"de", 0},
        {"en", 1000},
        {"fr", 2000},
        {"es", 3000},
        {"pt", 4000},
        {"vn", 5000},
        {"it", 6000},
        {"pl", 7000},
        {"sv", 8000},
        {"cn", 9000},
        {"ru", 10000},
        {"De", std::nullopt},
        {"EN", std::nullopt},
        {"en ", std::nullopt},
        {" en", std::nullopt},
        {"", std::nullopt},
        {"vi", std::nullopt},
        {"zh", std::nullopt},
        {"english", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageBase(QString::fromUtf8(c.code)), c.base) << "code \"" << c.code << "\"";
}

TEST_F(LangTextTest, SettingABaseThatIsNoLanguageKeepsTheCurrentOne)
{
    SelectLanguage(QStringLiteral("fr"));
    // A base must be a multiple of 1000 from 0 to 10000: 1001 lies between two languages and 11000
    // is one step past Russian.
    for (int base : {-1000, 500, 1001, 11000, 1000000})
        SetCurrentLanguageBase(base);
    EXPECT_EQ(CurrentLanguageBase(), 2000);
    SetCurrentLanguageBase(8000);
    EXPECT_EQ(CurrentLanguageBase(), 8000);
}

// Each data file lands under the index of its own code.
TEST_F(LangTextTest, EachLanguageShowsItsOwnActivateCaption)
{
    const struct {
        const char* code;
        const char* text;
    } cases[] = {
        {"de", "Setzen"},   {"en", "Activate"},  {"fr", "Activer"},   {"es", "Activar"},
        {"pt", "Ativar"},   {"vn", "Kích hoạt"}, {"it", "Attiva"},    {"pl", "Aktywuj"},
        {"sv", "Aktivera"}, {"cn", "激活"},      {"ru", "Применить"},
    };
    for (const auto& c : cases) {
        SelectLanguage(QString::fromUtf8(c.code));
        EXPECT_EQ(LangText(Text::Activate), QString::fromUtf8(c.text)) << c.code;
    }
}

TEST_F(LangTextTest, TextsThatOnlyOneLanguageHas)
{
    for (const QString& code : AllCodes()) {
        SelectLanguage(code);
        // A text missing from the selected language is not borrowed from English; it stays empty.
        if (code == QStringLiteral("en"))
            EXPECT_EQ(LangText(Text::CopyAddressHint), kEnglish393);
        else
            EXPECT_EQ(LangText(Text::CopyAddressHint), QString()) << qPrintable(code);
        // 61 has no name, as English lacks it: only its number can ask for it.
        const Text portugueseOnly = static_cast<Text>(61);
        if (code == QStringLiteral("pt"))
            EXPECT_FALSE(LangText(portugueseOnly).isEmpty());
        else
            EXPECT_EQ(LangText(portugueseOnly), QString()) << qPrintable(code);
    }
}

TEST_F(LangTextTest, Text392IsGermanInGermanAndEnglishWordingElsewhere)
{
    for (const QString& code : AllCodes()) {
        SelectLanguage(code);
        const QString expected = code == QStringLiteral("de")
            ? QStringLiteral("Adressen durch Verschieben mit der Maus anordnen")
            : kEnglish392;
        EXPECT_EQ(LangText(Text::ArrangeAddresses), expected) << qPrintable(code);
    }
}

// A number outside 0..9999 must not reach into the neighbouring language.
TEST_F(LangTextTest, NumbersWithoutATextGiveTheEmptyString)
{
    for (const QString& code : AllCodes()) {
        SelectLanguage(code);
        // Several numbers are text 3 shifted by a language: 1003 and -997 by one base, 10003 by
        // the table's 10000 ids. Under German, 10003 taken as an id would give the English text 3.
        // The last value is the smallest int, written as a difference because its digits alone do
        // not fit an int.
        for (int n : {999, 0, 11, 500, 1003, 10003, -997, -1, 10000, 2000000000, -2147483647 - 1})
            EXPECT_EQ(LangText(static_cast<Text>(n)), QString())
                << qPrintable(code) << " text " << n;
    }
}

} // namespace
} // namespace quillon
