/*
 * Pins down the text form of stored lists. A separator ends an entry and does not stand between
 * two, so an empty text holds no entry and a lone separator holds one empty entry.
 */
#include "settings/Lists.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct SplitCase {
    const char* text;
    QStringList entries;
};

TEST(ListsTest, SplitEndsAnEntryAtEverySeparatorAndKeepsATrailingOne)
{
    const SplitCase cases[] = {
        {"", {}},
        {"|", {""}},
        {"||", {"", ""}},
        {"a|b|", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a|b", {"a", "b"}},
        {"a", {"a"}},
        {"|a", {"", "a"}},
        {" a |\"b|c\"|", {" a ", "\"b", "c\""}}, // nothing trimmed, quotes mean nothing
        {"192.168.0.10:255.255.255.0|10.0.0.2:255.0.0.0|",
         {"192.168.0.10:255.255.255.0", "10.0.0.2:255.0.0.0"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitList(QString::fromUtf8(c.text), '|'), c.entries);
    }
    EXPECT_EQ(SplitList("10.0.0.2:255.0.0.0", ':'), (QStringList{"10.0.0.2", "255.0.0.0"}));
}

TEST(ListsTest, JoinFollowsEveryEntryWithTheSeparator)
{
    EXPECT_EQ(JoinList({}, '|'), "");
    EXPECT_EQ(JoinList({""}, '|'), "|");
    EXPECT_EQ(JoinList({"a", "", "b"}, '|'), "a||b|");
    // The expected text is put together from parts because a zero character inside a literal would
    // end it.
    EXPECT_EQ(JoinList({"a", "b"}, QChar(0)), QString("a") + QChar(0) + "b" + QChar(0));
    // These texts are empty or end in a separator; "a|b" would come back as "a|b|".
    for (const char* text : {"", "|", "a|b|", "a||b|", "||"})
        EXPECT_EQ(JoinList(SplitList(text, '|'), '|'), text);
}

} // namespace
} // namespace quillon
