/*
 * Turns an apply service's answer into two lines of text and back. One table of kinds and words
 * serves both directions, so the encoder and the decoder cannot drift apart on a word. Decoding is
 * all or nothing: a text that strays from the form gives nullopt, not a half-filled reply.
 */
#include "platform/privileged/ApplyReply.h"

#include <QList>
#include <QUrl>

#include <array>

namespace quillon {

namespace {

const QByteArray kHeader = "quillon-apply-reply 1";

struct KindWord {
    ApplyReplyKind kind;
    const char* word;
};

constexpr std::array kKinds = {
    KindWord{ApplyReplyKind::Applied, "applied"},
    KindWord{ApplyReplyKind::Refused, "refused"},
    KindWord{ApplyReplyKind::Malformed, "malformed"},
    KindWord{ApplyReplyKind::Failed, "failed"},
};

std::optional<ResultCode> CodeOf(const QByteArray& word)
{
    bool number = false;
    const uint code = word.toUInt(&number, 10);
    if (!number)
        return std::nullopt;
    return code;
}

} // namespace

QByteArray EncodeApplyReply(const ApplyReply& reply)
{
    QByteArray line;
    for (const KindWord& kind : kKinds)
        if (kind.kind == reply.kind)
            line = kind.word;
    for (const ResultCode code : reply.codes)
        line += ' ' + QByteArray::number(code);
    // An empty reason is sent as a bare "%", which percent-encoding never yields (a real "%"
    // becomes "%25"); without it the last word would be empty and the decoder would refuse the
    // line.
    if (reply.kind != ApplyReplyKind::Applied)
        line += ' '
            + (reply.reason.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(reply.reason));
    return kHeader + '\n' + line + '\n';
}

std::optional<ApplyReply> DecodeApplyReply(const QByteArray& text)
{
    if (text.size() > MaxApplyReplyBytes || !text.endsWith('\n'))
        return std::nullopt;
    // The final newline is cut first, so that a good reply splits into exactly two lines.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() != 2 || lines[0] != kHeader)
        return std::nullopt;
    const QList<QByteArray> words = lines[1].split(' ');
    ApplyReply reply;
    bool known = false;
    for (const KindWord& kind : kKinds)
        if (words.front() == kind.word) {
            reply.kind = kind.kind;
            known = true;
        }
    if (!known)
        return std::nullopt;
    // For "refused 5 busy" two words follow the kind; the reason takes one, and the one left must
    // be the code.
    qsizetype codeWords = words.size() - 1;
    if (reply.kind != ApplyReplyKind::Applied) {
        if (codeWords < 1 || words.back().isEmpty())
            return std::nullopt;
        reply.reason = words.back() == "%"
            ? QString()
            : QString::fromUtf8(QByteArray::fromPercentEncoding(words.back()));
        --codeWords;
    }
    const qsizetype wantedCodes = reply.kind == ApplyReplyKind::Refused ? 1 : 0;
    if (reply.kind != ApplyReplyKind::Applied && codeWords != wantedCodes)
        return std::nullopt;
    for (qsizetype w = 1; w <= codeWords; ++w) {
        const std::optional<ResultCode> code = CodeOf(words[w]);
        if (!code)
            return std::nullopt;
        reply.codes.push_back(*code);
    }
    return reply;
}

} // namespace quillon
