// The apply service's reply: every kind reads back as it was written, and anything else (a
// truncated reply, a kind without its code, a word too many) is not taken for an answer, so
// that the program never reads a step as applied that the service did not answer.
#include "platform/privileged/ApplyReply.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(ApplyReply, EveryKindReadsBackAsWritten)
{
    const ApplyReply replies[] = {
        {ApplyReplyKind::Applied, {0, 1, 70}, {}},
        {ApplyReplyKind::Applied, {}, {}},
        {ApplyReplyKind::Refused, {71}, QStringLiteral("step 2 holds a value (code 71)")},
        {ApplyReplyKind::Malformed, {}, QStringLiteral("line 3: an empty line\nend")},
        {ApplyReplyKind::Failed, {}, QString()},
    };
    for (const ApplyReply& sent : replies) {
        SCOPED_TRACE(EncodeApplyReply(sent).toStdString());
        const std::optional<ApplyReply> read = DecodeApplyReply(EncodeApplyReply(sent));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, sent.kind);
        EXPECT_EQ(read->codes, sent.codes);
        EXPECT_EQ(read->reason, sent.reason);
    }
}

TEST(ApplyReply, AnythingElseIsNoReply)
{
    const QByteArray bad[] = {
        "",
        "applied 0\n",
        "quillon-apply-reply 2\napplied 0\n",
        "quillon-apply-reply 1\napplied 0",
        "quillon-apply-reply 1\napplied zero\n",
        "quillon-apply-reply 1\napplied -1\n",
        "quillon-apply-reply 1\nrefused why\n",
        "quillon-apply-reply 1\nrefused 70 71 why\n",
        "quillon-apply-reply 1\nfailed 3 why\n",
        "quillon-apply-reply 1\ndone 0\n",
        "quillon-apply-reply 1\napplied 0\napplied 0\n",
        "quillon-apply-reply 1\nfailed \n",
    };
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(DecodeApplyReply(text).has_value());
    }
}

} // namespace
} // namespace quillon
