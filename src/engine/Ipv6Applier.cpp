#include "engine/Ipv6Applier.h"

#include "engine/ActivationProgress.h"
#include "lang/LangText.h"
#include "settings/Profile.h"

namespace quillon {

namespace {

constexpr int kNotAvailableHere = 1164;
constexpr int kUnknownMethod = 1390;

} // namespace

void ApplyIpv6(ActivationProgress& progress, const Ipv6Settings& ipv6)
{
    progress.ShowFailure(ResultRow::IPv6,
                         LangText(ipv6.method ? kNotAvailableHere : kUnknownMethod));
}

} // namespace quillon
