/*
 * Runs a decoded request through the shared RunCheckedApplyRequest, giving it a step check built
 * from the Linux parsers and name rules.
 */
#include "helper/ApplyRunner.h"

#include "platform/linux/netlink/StaticInput.h"
#include "platform/privileged/ApplyStepCheck.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

namespace quillon {

namespace {

// The Linux backend's own answers for the address and gateway lists it would refuse.
constexpr ApplyStepRules kLinuxRules{
    .checkAddresses =
        [](const QStringList& addresses, const QStringList& masks) {
            // Parsed only for the result code; the parsed addresses are dropped here.
            return ParseStaticAddresses(addresses, masks).result;
        },
    .checkGateways =
        [](const QStringList& gateways, const QStringList& metrics) {
            return ParseGateways(gateways, metrics).result;
        },
    .isAdapterAddress = IsValidHostAddress,
    .isComputerName = IsValidComputerName,
};

// Binds the Linux rules, so that the check can be passed on as a function of the step alone.
ResultCode CheckStep(const ApplyStep& step)
{
    return CheckApplyStep(step, kLinuxRules);
}

} // namespace

ApplyOutcome RunApplyRequest(const ApplyRequest& request, AdapterConfigService& adapters,
                             MachineIdentity& identity)
{
    return RunCheckedApplyRequest(request, CheckStep, adapters, identity);
}

} // namespace quillon
