#pragma once

#include "platform/ResultCodes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quillon {

// What the apply service answers on its pipe, the counterpart of the apply helper's exit
// status and output lines.
enum class ApplyReplyKind {
    Applied, // codes: one per step
    Refused, // a value cannot be applied: codes holds its code, nothing changed
    Malformed, // the request was not read: nothing changed
    Failed, // a service failed while applying, or the caller was not admitted
};

struct ApplyReply {
    ApplyReplyKind kind = ApplyReplyKind::Failed;
    std::vector<ResultCode> codes;
    QString reason; // for every kind but Applied
};

// The reply as it travels:
//   quillon-apply-reply 1
//   applied <code> <code> ...       or   refused <code> <reason>
//                                   or   malformed <reason>   or   failed <reason>
// The reason is percent-encoded, so that it stays one word.
QByteArray EncodeApplyReply(const ApplyReply& reply);
// nullopt for anything else: the caller cannot tell what was applied.
std::optional<ApplyReply> DecodeApplyReply(const QByteArray& text);

inline constexpr qsizetype MaxApplyReplyBytes = 8 * 1024;

} // namespace quillon
