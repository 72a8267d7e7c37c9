// Arbitrary bytes as a reply of the apply helper or service: what the program takes for a reply
// must encode and decode to the same reply, and its length never runs past the text.
#include "platform/privileged/ApplyRequest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const quillon::DecodedApplyReply decoded = quillon::DecodeApplyReply(text);
    if (decoded.length > text.size())
        std::abort();
    if (!decoded.reply)
        return 0;
    const QByteArray again = quillon::EncodeApplyReply(*decoded.reply);
    const quillon::DecodedApplyReply reread = quillon::DecodeApplyReply(again);
    if (!reread.reply || reread.length != again.size() || reread.reply->status != decoded.reply->status
        || reread.reply->codes != decoded.reply->codes || reread.reply->why != decoded.reply->why)
        std::abort();
    return 0;
}
