// Checks of the translators' data as compiled into the program: faults that a translator can
// make in a data file and that the generator cannot know to be wrong.

#include "lang/CompiledTexts.h"
#include "lang/LangText.h"
#include "lang/TextLimit.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace quillon {
namespace {

// Positions in the order of Languages(), the same ones that give English the base 1000 and
// Portuguese 4000.
constexpr int kEnglish = 1;
constexpr int kPortuguese = 4;

using LanguageTexts = std::map<int, QString>; // text number -> text

// Takes the ids apart again: with 10000 ids for each language, 10064 is language 1, text 64. A
// repeated id would silently replace the earlier text in the map, so only the test on the raw
// table can find duplicates. The size is passed along because a string view need not end with a
// zero.
std::map<int, LanguageTexts> TextsByLanguage()
{
    std::map<int, LanguageTexts> languages;
    for (const CompiledText& entry : CompiledTexts()) {
        languages[entry.id / kCompiledIdsPerLanguage][entry.id % kCompiledIdsPerLanguage] =
            QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size()));
    }
    return languages;
}

std::set<int> Numbers(const LanguageTexts& texts)
{
    std::set<int> numbers;
    for (const auto& [number, text] : texts)
        numbers.insert(number);
    return numbers;
}

// Names the place of a fault for the translator, for example "en text 64". The index must be a
// valid position in Languages().
std::string Where(int index, int number)
{
    return std::string(Languages()[index].code) + " text " + std::to_string(number);
}

class TextTableData : public testing::Test {
protected:
    // The order of these two members matters: english refers into languages, which must be built
    // first. at() throws if the table has no English at all.
    const std::map<int, LanguageTexts> languages = TextsByLanguage();
    const LanguageTexts& english = languages.at(kEnglish);
};

TEST_F(TextTableData, TableIsSortedByIdWithoutDuplicates)
{
    const std::span<const CompiledText> table = CompiledTexts();
    // Strictly less covers both rules at once, as two equal neighbours fail just like two in the
    // wrong order.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].id, table[i].id) << "at entry " << i;
}

TEST_F(TextTableData, EveryLanguageHasExactlyTheEnglishNumbers)
{
    // Stops the test on a wrong count, because the loop uses each index to look up a language's
    // code.
    ASSERT_EQ(languages.size(), static_cast<std::size_t>(kLanguageCount));
    for (const auto& [index, texts] : languages) {
        // Text 393 exists in English alone and 61 in Portuguese alone. Portuguese must therefore
        // have the English numbers without 393 but with 61.
        std::set<int> expected = Numbers(english);
        if (index != kEnglish)
            expected.erase(393);
        if (index == kPortuguese)
            expected.insert(61);
        EXPECT_EQ(Numbers(texts), expected) << Languages()[index].code;
    }
}

TEST_F(TextTableData, SpacesAtTheEndsAreWhereEnglishHasThem)
{
    for (const auto& [index, texts] : languages) {
        for (const auto& [number, text] : texts) {
            const auto found = english.find(number);
            // Text 61 has no English counterpart and is compared with an empty string, so it may
            // not start or end with a space.
            const QString reference = found == english.end() ? QString() : found->second;
            EXPECT_EQ(text.startsWith(QLatin1Char(' ')), reference.startsWith(QLatin1Char(' ')))
                << Where(index, number);
            EXPECT_EQ(text.endsWith(QLatin1Char(' ')), reference.endsWith(QLatin1Char(' ')))
                << Where(index, number);
            EXPECT_FALSE(text.trimmed().isEmpty()) << Where(index, number);
        }
    }
    // The loop only compares with English, so it would still pass if every language lost the same
    // space. These lines fix the spaces in English itself.
    for (int number : {64, 100, 101, 110})
        EXPECT_TRUE(english.at(number).endsWith(QLatin1Char(' '))) << number;
    EXPECT_TRUE(english.at(65).startsWith(QLatin1Char(' ')));
}

TEST_F(TextTableData, ButtonCaptionsCarryOneAcceleratorBeforeALetter)
{
    for (const auto& [index, texts] : languages) {
        for (int number : {220, 221}) {
            const QString& text = texts.at(number);
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            // A doubled ampersand counts as two and fails here as well.
            EXPECT_EQ(text.count(QLatin1Char('&')), 1) << Where(index, number);
            ASSERT_GE(at, 0) << Where(index, number);
            // An ampersand at the very end has no letter after it; the test must stop before at()
            // reads past the text.
            ASSERT_LT(at + 1, text.size()) << Where(index, number);
            EXPECT_TRUE(text.at(at + 1).isLetter()) << Where(index, number);
        }
    }
}

// 220 and 221 are the two buttons of one question box: the same accelerator on both would make
// the key ambiguous, so the letters after the ampersands must differ (ignoring case).
TEST_F(TextTableData, ButtonsOfTheCloseQuestionHaveDifferentAccelerators)
{
    for (const auto& [index, texts] : languages) {
        const QString& minimize = texts.at(220);
        const QString& exit = texts.at(221);
        const qsizetype atMinimize = minimize.indexOf(QLatin1Char('&'));
        const qsizetype atExit = exit.indexOf(QLatin1Char('&'));
        // The positions are checked again here because this test may run without the previous one,
        // and at() needs a valid index.
        ASSERT_GE(atMinimize, 0) << Where(index, 220);
        ASSERT_GE(atExit, 0) << Where(index, 221);
        ASSERT_LT(atMinimize + 1, minimize.size()) << Where(index, 220);
        ASSERT_LT(atExit + 1, exit.size()) << Where(index, 221);
        EXPECT_NE(minimize.at(atMinimize + 1).toCaseFolded(), exit.at(atExit + 1).toCaseFolded())
            << Languages()[index].code << ": \"" << minimize.toStdString() << "\" and \""
            << exit.toStdString() << "\"";
    }
}

TEST_F(TextTableData, ProductNameStaysInItsTexts)
{
    for (const auto& [index, texts] : languages) {
        for (int number : {217, 1220})
            EXPECT_TRUE(texts.at(number).contains(QStringLiteral("Quillon")))
                << Where(index, number);
    }
}

// The adapter error message drops the first four characters of text 214.
TEST_F(TextTableData, NoAdapterTextStartsWithTheMarkerThatIsCutOff)
{
    // The marker with its blank is exactly four characters, so cutting it leaves the whole
    // message. A translation without it would lose the start of its first word.
    for (const auto& [index, texts] : languages)
        EXPECT_TRUE(texts.at(214).startsWith(QStringLiteral("[!] "))) << Where(index, 214);
}

TEST_F(TextTableData, TextsFitTheLimitAndHaveNoControlCharacters)
{
    for (const auto& [index, texts] : languages) {
        for (const auto& [number, text] : texts) {
            // size() counts UTF-16 units, not UTF-8 bytes, so an accented letter such as ü counts
            // as one.
            EXPECT_LE(text.size(), kMaxTextLength) << Where(index, number);
            // Tabs and line breaks fall into this category too, so a text is always a single line.
            for (const QChar c : text)
                EXPECT_FALSE(c.category() == QChar::Other_Control) << Where(index, number);
        }
    }
}

} // namespace
} // namespace quillon
