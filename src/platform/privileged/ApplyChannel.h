#pragma once

#include "platform/Platform.h"
#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

#include <memory>
#include <vector>

namespace quillon {

// The way a program without rights hands its changes to the part of Quillon that has them:
// the apply helper through pkexec on Linux, the apply service's pipe on Windows. Run answers
// one code per step, or throws PlatformError with the reason when nothing could be applied.
class ApplyChannel {
public:
    virtual ~ApplyChannel() = default;
    virtual std::vector<ResultCode> Run(const ApplyRequest& request) const = 0;
    // Gathers the requests of one activation or restore where the channel would otherwise ask
    // for each (one authorization for them all); none where each request costs nothing more.
    virtual std::unique_ptr<ChangeSession> OpenSession() const { return nullptr; }
    // Whether an activation's changes go as one request, which the other side checks whole
    // (every step valid, or nothing applied) before it applies any.
    virtual bool TakesWholeActivation() const { return false; }
};

} // namespace quillon
