#include "engine/IdentityAppliers.h"

#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "engine/AdapterDiscovery.h"
#include "lang/LangText.h"
#include "platform/AdapterConfig.h"
#include "platform/MachineIdentity.h"
#include "platform/Printers.h"

namespace quillon {

namespace {

// The network-management service takes the workgroup in a buffer of 64 UTF-16 units.
constexpr int kMaxWorkgroupLength = 63;

} // namespace

void ApplyComputerName(ActivationProgress& progress, MachineIdentity& identity, const QString& name)
{
    progress.ShowResult(ResultLine::Computername, step::UnderWay);
    if (name.toUpper() == CurrentWorkgroupName(identity).toUpper()) {
        progress.ShowResult(ResultLine::Computername, step::NotAcceptable);
        progress.ShowMessage(LangText(124));
        return;
    }
    progress.ShowResult(ResultLine::Computername, step::UnderWay);
    progress.ShowResult(ResultLine::Computername,
                        identity.SetComputerName(name) ? step::Done : step::Failed);
}

void ApplyWorkgroup(ActivationProgress& progress, MachineIdentity& identity, const QString& name)
{
    progress.ShowResult(ResultLine::Workgroup, step::UnderWay);
    // A longer name would be cut short by the service; refusing it beats joining another group.
    if (name.size() > kMaxWorkgroupLength) {
        progress.ShowResult(ResultLine::Workgroup, step::NotAcceptable);
        return;
    }
    progress.ShowResult(ResultLine::Workgroup, identity.JoinWorkgroup(name));
}

void ApplyDNSDomain(ActivationProgress& progress, AdapterConfig& adapter, const QString& domain)
{
    progress.ShowResult(ResultLine::DNSDomain, step::UnderWay);
    progress.ShowResult(ResultLine::DNSDomain, ToStepCode(adapter.SetDNSDomain(domain)));
}

void ApplyWINSServers(ActivationProgress& progress, AdapterConfig& adapter,
                      AdapterConfigService& service, const QString& settingId, QStringList servers)
{
    progress.ShowResult(ResultLine::WINS, step::UnderWay);
    while (servers.size() < 2)
        servers.append(QString());
    const StepCode code = ToStepCode(adapter.SetWINSServer(servers.at(0), servers.at(1)));
    if (servers.size() > 2)
        service.WriteNameServerList(settingId, servers);
    progress.ShowResult(ResultLine::WINS, code);
}

void ApplyDefaultPrinter(ActivationProgress& progress, Printers& printers, const QString& name)
{
    progress.ShowResult(ResultLine::Printer, step::UnderWay);
    progress.ShowResult(ResultLine::Printer, SetDefaultPrinter(printers, name));
}

StepCode SetDefaultPrinter(Printers& printers, const QString& name)
{
    bool matched = false;
    bool allMade = true;
    for (const PrinterInfo& printer : printers.InstalledPrinters()) {
        if (printer.name != name)
            continue;
        matched = true;
        allMade = printers.MakeDefault(printer) && allMade;
    }
    if (!matched)
        return step::NoSuchPrinter;
    return allMade ? step::Done : step::Failed;
}

} // namespace quillon
