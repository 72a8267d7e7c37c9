#pragma once

#include "platform/ResultCodes.h"

namespace quillon {

// The result code for an errno value of a failed system change: no right to make it (91), the
// adapter or object is gone (94), or a failure nobody foresaw (65). 0 stays 0.
ResultCode ResultOfErrno(int error);

// The kernel's errno on a change of its address or route tables, with the answers that mean
// "already so" taken as success, and a value the kernel refuses as `invalid`.
ResultCode ResultOfChange(int error, ResultCode invalid);

} // namespace quillon
