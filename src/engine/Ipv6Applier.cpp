/*
 * Translates a profile's IPv6 settings into a wanted state and puts that on the adapter. The
 * translation changes nothing, so an unknown method is reported before the adapter is called.
 * Afterwards the outcome reaches the IPv6 row as a result code, as a platform error's text or as
 * the word for a missing feature.
 */
#include "engine/Ipv6Applier.h"

#include "engine/ActivationProgress.h"
#include "lang/LangText.h"
#include "platform/AdapterConfig.h"
#include "platform/PlatformError.h"
#include "settings/Profile.h"

#include <algorithm>

namespace quillon {

namespace {

Ipv6Mode ModeOf(Ipv6Method method)
{
    switch (method) {
    case Ipv6Method::Automatic:
        return Ipv6Mode::Automatic;
    case Ipv6Method::Manual:
        return Ipv6Mode::Manual;
    case Ipv6Method::Disabled:
        return Ipv6Mode::Off;
    }
    return Ipv6Mode::Automatic;
}

IpAddress AddressOfEntry(const QString& entry)
{
    IpAddress address;
    // "2001:db8::5/64" gives the address "2001:db8::5" and prefix 64. Without a slash, or with
    // text after it that is not a number, the conversion fails and prefixLength keeps its default.
    address.address = entry.section(QLatin1Char('/'), 0, 0).trimmed();
    address.family = AddressFamily::Ipv6;
    bool number = false;
    const int prefix = entry.section(QLatin1Char('/'), 1).trimmed().toInt(&number);
    if (number)
        address.prefixLength = prefix;
    return address;
}

} // namespace

std::optional<Ipv6State> WantedIpv6(const Ipv6Settings& ipv6)
{
    if (!ipv6.method)
        return std::nullopt;
    Ipv6State wanted;
    wanted.mode = ModeOf(*ipv6.method);
    // Automatic and Off carry the mode alone; addresses, gateway and DNS servers in the profile
    // are ignored for them.
    if (wanted.mode != Ipv6Mode::Manual)
        return wanted;
    for (const QString& entry : ipv6.addresses)
        wanted.addresses.push_back(AddressOfEntry(entry));
    // A negative metric becomes 0 before the cast; cast directly, -1 would turn into 4294967295.
    if (!ipv6.gateway.isEmpty())
        wanted.gateways.push_back(
            {ipv6.gateway, static_cast<std::uint32_t>(std::max(ipv6.gatewayMetric, 0))});
    wanted.dnsServers = ipv6.dnsServers;
    return wanted;
}

void ApplyIpv6(ActivationProgress& progress, AdapterConfig& adapter, const Ipv6Settings& ipv6)
{
    const std::optional<Ipv6State> wanted = WantedIpv6(ipv6);
    if (!wanted) {
        progress.ShowFailure(ResultRow::IPv6, LangText(Text::Ipv6MethodUnknown));
        return;
    }
    progress.ShowResult(ResultRow::IPv6, StepCode::UnderWay);
    ResultCode code = rc::Done;
    try {
        code = adapter.PutIpv6(*wanted);
    } catch (const PlatformError& error) {
        // A failure the system names in its own words fails this row alone.
        progress.ShowResult(ResultRow::IPv6, StepCode::Failed, QString::fromUtf8(error.what()));
        return;
    }
    if (code == rc::NotSupported)
        progress.ShowFailure(ResultRow::IPv6, LangText(Text::NotAvailableHere));
    else
        progress.ShowResult(ResultRow::IPv6, ToStepCode(code));
}

} // namespace quillon
