#pragma once

#include "groups/ProfileGroupTable.h"
#include "platform/ResultCodes.h"

#include <QString>
#include <cstdint>

namespace quillon {

enum class ResultColour { WindowText, Green, Red };

// An activation step's outcome: a platform result code, a network-management error number, or
// one of the program's own codes. Signed, so that the program's own codes stay apart from the
// platform's; any other value is shown with its number.
enum class StepCode : std::int32_t {
    NotApplied = -4, // refused whole for another group's value: nothing of it changed
    Failed = -3, // a system call failed without a code of its own
    UnderWay = -2,
    Done = 0,
    DoneRestartNeeded = 1,
    FileNotFound = 2,
    NetAccessDenied = 5, // the network-management service's "access denied"
    NoSuchPrinter = 66, // the configuration service's "invalid subnet mask" has this value too
    NotAcceptable = 70, // the configuration service's "invalid address", also for refused values
    InvalidGateway = 71,
    InvalidParameter = 87,
    AccessDenied = 91,
    NotFound = 94, // shown as "No Connection"
    WrongPassword = 1323,
    NoSuchDomain = 1355,
    AlreadyJoined = 2691,
    InvalidWorkgroupName = 2695,
    UnsupportedSystem = 2698,
};

// The configuration service's unsigned codes, read as the signed value the table knows.
inline StepCode ToStepCode(ResultCode code)
{
    return static_cast<StepCode>(static_cast<std::int32_t>(code));
}

struct ResultWord {
    QString text;
    ResultColour colour;
    bool isError;
};

// The word (in the current language), colour and error flag a result row shows for a code.
ResultWord ResultWordFor(StepCode code);

// Why a row failed with this code, in the current language; "" where the word says it all.
QString FailureReason(ResultRow row, StepCode code);

// A row's outcome as shown: its word and, for an error, why (REASON, or else what the code
// means for that row).
struct RowResult {
    ResultWord word;
    QString why;
};
RowResult RowResultFor(ResultRow row, StepCode code, const QString& reason);
// A success done as ACCOUNT: the word, then whom it ran as.
RowResult RowResultAs(StepCode code, const QString& account);

// "Restored", or "Not restored" as an error.
ResultWord RestoredWord(bool restored);

} // namespace quillon
