#include "platform/privileged/ServiceStepCheck.h"

#include "platform/privileged/ApplyStepCheck.h"
#include "validation/Ipv4Text.h"
#include "validation/Names.h"

#include <algorithm>

namespace quillon {

namespace {

template<typename Check> bool AllOf(const QStringList& values, Check check)
{
    return std::all_of(values.begin(), values.end(), check);
}

// WMI gives no adapter a loopback address, though a name server may have one.
bool IsAdapterAddress(const QString& text)
{
    return IsValidHostAddress(text) && ParseIpv4(text).value_or(0) >> 24 != 127;
}

// What WMI and the network-management functions answer for the values they refuse; Windows
// takes a PC name of up to 63 characters (a DNS host label), NetBIOS keeps the first 15.
constexpr ApplyStepRules kWindowsRules{
    .checkAddresses =
        [](const QStringList& addresses, const QStringList& masks) {
            if (!AllOf(addresses, IsAdapterAddress))
                return rc::InvalidIPAddress;
            return AllOf(masks, IsValidSubnetMask) ? rc::Done : rc::InvalidSubnetMask;
        },
    .checkGateways =
        [](const QStringList& gateways, const QStringList& metrics) {
            if (!AllOf(gateways, IsValidHostAddress))
                return rc::InvalidGateway;
            return AllOf(metrics, IsValidMetric) ? rc::Done : rc::InvalidParameter;
        },
    .isAdapterAddress = IsAdapterAddress,
    .isComputerName = IsValidHostLabel,
};

} // namespace

ResultCode CheckServiceStep(const ApplyStep& step)
{
    return CheckApplyStep(step, kWindowsRules);
}

} // namespace quillon
