/*
 * Checks that CutToTextLimit keeps at most 254 UTF-16 code units and gives up one more when the
 * cut would split a surrogate pair.
 */
#include "lang/TextLimit.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(TextLimit, KeepsTextsUpToTheLimitAndCutsLongerOnes)
{
    EXPECT_EQ(CutToTextLimit(QString(254, QLatin1Char('a'))).size(), 254);
    EXPECT_EQ(CutToTextLimit(QString(300, QLatin1Char('a'))), QString(254, QLatin1Char('a')));
    EXPECT_EQ(CutToTextLimit(QString()), QString());
}

TEST(TextLimit, DoesNotLeaveHalfASurrogatePairAtTheCut)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 code units
    // The pair takes units 254 and 255, so a plain cut at 254 would keep its first half. The
    // result is 253 long.
    const QString text = QString(253, QLatin1Char('a')) + emoji + QStringLiteral("tail");
    EXPECT_EQ(CutToTextLimit(text), QString(253, QLatin1Char('a')));

    // Here the pair ends exactly at unit 254 and stays whole.
    const QString fitting = QString(252, QLatin1Char('a')) + emoji + QStringLiteral("tail");
    EXPECT_EQ(CutToTextLimit(fitting), QString(252, QLatin1Char('a')) + emoji);
}

} // namespace
} // namespace quillon
