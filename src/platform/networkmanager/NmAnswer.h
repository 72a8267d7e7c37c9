#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <gio/gio.h>

#include <chrono>

namespace quillon {

// How long NetworkManager may take to answer one request, and to bring a connection up (its
// own DHCP client gives up after 30 s on what a profile applies, ConnectionEdit's
// kDhcpTimeoutSeconds, and then reports the failure itself).
inline constexpr std::chrono::milliseconds kNmAnswerBound{10000};
inline constexpr std::chrono::milliseconds kNmActivationBound{60000};

// What one request to NetworkManager came to: a result code of the adapter configuration and,
// for a failure, what NetworkManager said.
struct NmAnswer {
    ResultCode code = rc::Done;
    QString message;

    bool ok() const { return code == rc::Done; }
    static NmAnswer done() { return {}; }
    static NmAnswer failure(ResultCode code, const QString& message);
    // 91 for a refusal, 68 for settings it does not take, 94 for a device it cannot use now,
    // 72 for a store it cannot write, else 65; the message is NetworkManager's own.
    static NmAnswer fromError(const GError* error);
    static NmAnswer notAnswering();
    static NmAnswer gone();
};

} // namespace quillon
