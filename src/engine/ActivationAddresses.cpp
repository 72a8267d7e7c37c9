/*
 * Turns a profile's address, gateway and DNS choices into calls on one adapter and shows each
 * returned code in the matching result row. The address part branches on the static flag. The
 * gateway and DNS steps mark their row as under way before calling the adapter, so that a call
 * that throws leaves the row open for ActivationProgress to fail. Outcomes known only at commit
 * are shown last, through a mapping from adapter groups to rows.
 */
#include "engine/ActivationAddresses.h"

#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "platform/AdapterConfig.h"

#include <optional>

namespace quillon {

MissingMaskError::MissingMaskError(const QString& entry)
    : std::runtime_error(
        QStringLiteral("The address entry \"%1\" has no subnet mask.").arg(entry).toStdString())
{
}

namespace {

struct AddressArrays {
    QStringList addresses;
    QStringList masks;
};

// Builds two parallel lists in which masks[i] belongs to addresses[i]. It throws at the first
// entry without a mask, before the adapter has been called, so a bad third entry does not leave
// the first two applied.
AddressArrays SplitAddresses(const QList<AddressWithMask>& entries)
{
    AddressArrays arrays;
    for (const AddressWithMask& entry : entries) {
        if (!entry.mask)
            throw MissingMaskError(entry.asStored);
        arrays.addresses.append(entry.address);
        arrays.masks.append(*entry.mask);
    }
    return arrays;
}

ResultRow RowOf(AdapterGroup group)
{
    switch (group) {
    case AdapterGroup::Addresses:
        return ResultRow::IP;
    case AdapterGroup::Gateways:
        return ResultRow::Gateway;
    case AdapterGroup::Ipv6:
        return ResultRow::IPv6;
    case AdapterGroup::DnsServers:
        return ResultRow::DNS;
    case AdapterGroup::DnsDomain:
        return ResultRow::DNSDomain;
    case AdapterGroup::WinsServers:
        return ResultRow::WINS;
    case AdapterGroup::ComputerName:
        return ResultRow::Computername;
    case AdapterGroup::Workgroup:
        return ResultRow::Workgroup;
    }
    return ResultRow::IP;
}

// Metrics follow list order: three gateways get "1", "2" and "3", and since a lower metric wins,
// the first one listed is preferred.
QStringList GatewayMetrics(qsizetype count)
{
    QStringList metrics;
    for (qsizetype n = 1; n <= count; ++n)
        metrics.append(QString::number(n));
    return metrics;
}

void ApplyStaticAddresses(ActivationProgress& progress, AdapterConfig& adapter,
                          const QList<AddressWithMask>& addresses, const QStringList& gateways)
{
    const AddressArrays arrays = SplitAddresses(addresses);
    ResultCode code = adapter.EnableStatic(arrays.addresses, arrays.masks);
    // The configuration service can answer 81 while it lets go of the DHCP client; once more
    // then usually succeeds.
    if (code == rc::DHCPServiceFailed)
        code = adapter.EnableStatic(arrays.addresses, arrays.masks);
    // Shows the last attempt only, so an 81 that the second call cured does not count as an error.
    progress.ShowResult(ResultRow::IP, ToStepCode(code));

    // Reached even when the address call returned an error code; only an exception ends the
    // sequence before the gateways are sent.
    progress.ShowResult(ResultRow::Gateway, StepCode::UnderWay);
    const std::optional<QStringList> metrics =
        gateways.isEmpty() ? std::nullopt : std::optional(GatewayMetrics(gateways.size()));
    progress.ShowResult(ResultRow::Gateway, ToStepCode(adapter.SetGateways(gateways, metrics)));
}

void ApplyAutomaticAddresses(ActivationProgress& progress, AdapterConfig& adapter)
{
    // The gateways go first: a DHCP lease brings its own. Under way, so that a failure of
    // the call shows on the gateway row.
    progress.ShowResult(ResultRow::Gateway, StepCode::UnderWay);
    progress.ShowResult(ResultRow::Gateway,
                        ToStepCode(adapter.SetGateways(QStringList(), std::nullopt)));
    progress.ShowResult(ResultRow::IP, ToStepCode(adapter.EnableDHCP()));
}

} // namespace

void ApplyAddresses(ActivationProgress& progress, AdapterConfig& adapter, const Profile& profile)
{
    if (profile.staticAddresses)
        ApplyStaticAddresses(progress, adapter, profile.addresses, profile.gateways);
    else
        ApplyAutomaticAddresses(progress, adapter);
}

void ApplyDNSServers(ActivationProgress& progress, AdapterConfig& adapter, const Profile& profile)
{
    progress.ShowResult(ResultRow::DNS, StepCode::UnderWay);
    // This value survives only when static servers are chosen and the list is empty; the adapter
    // is then not called at all. Passing nullopt asks for automatic servers.
    StepCode code = StepCode::NotAcceptable;
    if (!profile.staticDnsServers)
        code = ToStepCode(adapter.SetDNSServerSearchOrder(std::nullopt));
    else if (!profile.dnsServers.isEmpty())
        code = ToStepCode(adapter.SetDNSServerSearchOrder(profile.dnsServers));
    progress.ShowResult(ResultRow::DNS, code);
}

void ShowCommittedGroups(ActivationProgress& progress, AdapterConfig& adapter)
{
    for (const GroupResult& result : adapter.CommitChanges())
        progress.ShowResult(RowOf(result.group), ToStepCode(result.code), result.why);
}

} // namespace quillon
