#pragma once

#include "platform/privileged/ApplyChannel.h"

#include <string>

namespace quillon {

// Hands a request to quillon-apply-service over its pipe, so that a user without rights
// changes the network settings with no UAC prompt. The service is taken only when it runs as
// the system, in session 0: a pipe of the same name that anyone else opened first gets nothing.
class ApplyServiceClient : public ApplyChannel {
public:
    // The service's pipe is there to connect to.
    static bool Available(const std::wstring& pipe = kDefaultPipe);

    // Whom the pipe's other end must be: the registered service's process, or (for a pipe of a
    // test's own name) whoever serves it.
    enum class Server { TheService, Anyone };

    explicit ApplyServiceClient(std::wstring pipe = kDefaultPipe,
                                Server server = Server::TheService);

    std::vector<ResultCode> Run(const ApplyRequest& request) const override;
    // The service checks an activation's request whole before it applies any of it.
    bool TakesWholeActivation() const override { return true; }

    static const std::wstring kDefaultPipe;

private:
    std::wstring pipe_;
    Server server_;
};

} // namespace quillon
