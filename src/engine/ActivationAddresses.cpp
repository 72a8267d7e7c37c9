#include "engine/ActivationAddresses.h"

#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "platform/AdapterConfig.h"
#include "settings/Lists.h"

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

AddressArrays SplitAddressEntries(const QStringList& entries)
{
    AddressArrays arrays;
    for (const QString& entry : entries) {
        const QStringList parts = SplitList(entry, QLatin1Char(':'));
        if (parts.size() < 2)
            throw MissingMaskError(entry);
        arrays.addresses.append(parts.at(0));
        arrays.masks.append(parts.at(1));
    }
    return arrays;
}

QStringList GatewayMetrics(qsizetype count)
{
    QStringList metrics;
    for (qsizetype n = 1; n <= count; ++n)
        metrics.append(QString::number(n));
    return metrics;
}

void ApplyStaticAddresses(ActivationProgress& progress, AdapterConfig& adapter,
                          const QStringList& ipEntries, const QStringList& gateways)
{
    const AddressArrays arrays = SplitAddressEntries(ipEntries);
    ResultCode code = adapter.EnableStatic(arrays.addresses, arrays.masks);
    // The configuration service can answer 81 while it lets go of the DHCP client; once more
    // then usually succeeds.
    if (code == rc::DHCPServiceFailed)
        code = adapter.EnableStatic(arrays.addresses, arrays.masks);
    progress.ShowResult(ResultLine::IP, ToStepCode(code));

    progress.ShowResult(ResultLine::Gateway, step::UnderWay);
    const std::optional<QStringList> metrics =
        gateways.isEmpty() ? std::nullopt : std::optional(GatewayMetrics(gateways.size()));
    progress.ShowResult(ResultLine::Gateway, ToStepCode(adapter.SetGateways(gateways, metrics)));
}

void ApplyAutomaticAddresses(ActivationProgress& progress, AdapterConfig& adapter)
{
    // The gateways go first: a DHCP lease brings its own.
    progress.ShowResult(ResultLine::Gateway,
                        ToStepCode(adapter.SetGateways(QStringList(), std::nullopt)));
    progress.ShowResult(ResultLine::IP, ToStepCode(adapter.EnableDHCP()));
}

} // namespace

void ApplyAddresses(ActivationProgress& progress, AdapterConfig& adapter, bool staticAddresses,
                    const QStringList& ipEntries, const QStringList& gateways)
{
    if (staticAddresses)
        ApplyStaticAddresses(progress, adapter, ipEntries, gateways);
    else
        ApplyAutomaticAddresses(progress, adapter);
}

void ApplyDNSServers(ActivationProgress& progress, AdapterConfig& adapter, bool staticServers,
                     const QStringList& servers)
{
    progress.ShowResult(ResultLine::DNS, step::UnderWay);
    StepCode code = step::NotAcceptable;
    if (!staticServers)
        code = ToStepCode(adapter.SetDNSServerSearchOrder(std::nullopt));
    else if (!servers.isEmpty())
        code = ToStepCode(adapter.SetDNSServerSearchOrder(servers));
    progress.ShowResult(ResultLine::DNS, code);
}

} // namespace quillon
