#include "engine/Ipv6Applier.h"

#include "engine/ActivationProgress.h"
#include "lang/LangText.h"
#include "settings/Profile.h"

namespace quillon {

void ApplyIpv6(ActivationProgress& progress, const Ipv6Settings& ipv6)
{
    progress.ShowFailure(ResultRow::IPv6,
                         LangText(ipv6.method ? Text::NotAvailableHere : Text::Ipv6MethodUnknown));
}

} // namespace quillon
