#pragma once

#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quillon {

class AdapterConfigService;
class MachineIdentity;

// The outcome of one request: a refused request (the adapter does not exist, a value the
// backend would refuse) changes nothing and says why; an accepted one has a code per step.
struct ApplyOutcome {
    std::vector<ResultCode> codes;
    QString refusal;
    ResultCode refusalCode = rc::Done; // the backend's code for the value that was refused
    std::optional<std::size_t> refusedStep; // the step refused; none when the adapter was
};

// The reply to a request that was applied or refused whole. A refused one answers every step:
// the refused step its code (every adapter step the code for a refused adapter), the others
// rc::NotApplied, so that each change the program asked for says what came of it.
ApplyReply ReplyOf(const ApplyRequest& request, const ApplyOutcome& outcome);

// Splits a step's paired values "a, b, c, d" into (a, c) and (b, d).
std::pair<QStringList, QStringList> Unpaired(const QStringList& values);

// The backend's code for a step whose values it would refuse; Done when it would take them.
using ApplyStepCheck = ResultCode (*)(const ApplyStep& step);

// Applies a decoded request through the backend of the side that has the rights (the apply
// helper's, the apply service's). Every step is checked before the first one changes anything;
// the adapter must be a network adapter of the machine unless only the machine's names change.
ApplyOutcome RunCheckedApplyRequest(const ApplyRequest& request, ApplyStepCheck check,
                                    AdapterConfigService& adapters, MachineIdentity& identity);

} // namespace quillon
