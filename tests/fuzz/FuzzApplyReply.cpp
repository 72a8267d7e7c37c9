// Arbitrary bytes as the apply service's reply: what the program takes for a reply must encode
// and decode to the same reply, a refusal carries exactly one code, and nothing else is read.
#include "platform/privileged/ApplyReply.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<quillon::ApplyReply> reply = quillon::DecodeApplyReply(text);
    if (!reply)
        return 0;
    if (reply->kind == quillon::ApplyReplyKind::Refused && reply->codes.size() != 1)
        std::abort();
    const std::optional<quillon::ApplyReply> again =
        quillon::DecodeApplyReply(quillon::EncodeApplyReply(*reply));
    if (!again || again->kind != reply->kind || again->codes != reply->codes
        || again->reason != reply->reason)
        std::abort();
    return 0;
}
