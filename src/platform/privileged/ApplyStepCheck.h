#pragma once

#include "platform/ResultCodes.h"
#include "platform/privileged/ApplyRequest.h"

#include <QString>
#include <QStringList>

namespace quillon {

// What the sides that apply (the Linux helper, the Windows service) judge each their own way:
// a static address list with its masks, a gateway list with its metrics, the addresses an
// adapter may have, and the PC name. Everything else is judged alike by the shared validators.
struct ApplyStepRules {
    ResultCode (*checkAddresses)(const QStringList& addresses, const QStringList& masks);
    ResultCode (*checkGateways)(const QStringList& gateways, const QStringList& metrics);
    bool (*isAdapterAddress)(const QString& address);
    bool (*isComputerName)(const QString& name);
};

// The code the side's backend would answer for a step whose values it refuses; Done when it
// would take them.
ResultCode CheckApplyStep(const ApplyStep& step, const ApplyStepRules& rules);

} // namespace quillon
