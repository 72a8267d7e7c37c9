#pragma once

#include "engine/ActivationView.h"
#include "platform/ResultCodes.h"

#include <QString>
#include <cstdint>

namespace quillon {

// An activation step's outcome: a platform result code, a network-management error number, or
// one of the codes below. Signed, so that the program's own codes stay apart from the platform's.
using StepCode = std::int32_t;

namespace step {
inline constexpr StepCode UnderWay = -2;
inline constexpr StepCode Failed = -3; // a system call failed without a code of its own
inline constexpr StepCode Done = 0;
inline constexpr StepCode NoSuchPrinter = 66;
inline constexpr StepCode NotAcceptable = 70;
} // namespace step

// The configuration service's unsigned codes, read as the signed value the table knows.
inline StepCode ToStepCode(ResultCode code)
{
    return static_cast<StepCode>(code);
}

struct ResultWord {
    QString text;
    ResultColour colour;
    bool isError;
};

// The word (in the current language), colour and error flag a result line shows for a code.
ResultWord ResultWordFor(StepCode code);

} // namespace quillon
