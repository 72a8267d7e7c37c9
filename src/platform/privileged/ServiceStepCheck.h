#pragma once

#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

namespace quillon {

// The apply service's check of one step's values, before any step of the request is applied:
// the code WMI or the network-management functions would answer for a value they refuse,
// Done for values they take. The checks are the configuration service's own rules.
ResultCode CheckServiceStep(const ApplyStep& step);

} // namespace quillon
