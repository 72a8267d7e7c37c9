/*
 * Applies a profile's computer name, workgroup, DNS domain, WINS servers and default printer. Each
 * applier opens its row, makes its call and closes the row with the returned code; a name refused
 * beforehand closes it as not acceptable without the call. A call that throws leaves the row open,
 * so that ActivationProgress can fail the right one.
 */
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
    progress.ShowResult(ResultRow::Computername, StepCode::UnderWay);
    // Upper-casing both sides makes "Office" equal to "OFFICE". The name is compared with the
    // machine's current workgroup, not with one from the profile.
    if (name.toUpper() == CurrentWorkgroupName(identity).toUpper()) {
        progress.ShowResult(ResultRow::Computername, StepCode::NotAcceptable);
        progress.ShowMessage(LangText(Text::NameEqualsWorkgroup));
        return;
    }
    progress.ShowResult(ResultRow::Computername, StepCode::UnderWay);
    const std::int32_t result = identity.RenameComputer(name);
    progress.ShowResult(ResultRow::Computername, StepCode{result}, identity.ErrorText(result));
}

void ApplyWorkgroup(ActivationProgress& progress, MachineIdentity& identity, const QString& name)
{
    progress.ShowResult(ResultRow::Workgroup, StepCode::UnderWay);
    // A longer name would be cut short by the service; refusing it beats joining another group.
    if (name.size() > kMaxWorkgroupLength) {
        // A name of 63 units passes and one of 64 is refused. size() counts UTF-16 units, so a
        // character stored as a surrogate pair takes two.
        progress.ShowResult(ResultRow::Workgroup, StepCode::NotAcceptable);
        return;
    }
    const std::int32_t result = identity.JoinWorkgroup(name);
    progress.ShowResult(ResultRow::Workgroup, StepCode{result}, identity.ErrorText(result));
}

void ApplyDNSDomain(ActivationProgress& progress, AdapterConfig& adapter, const QString& domain)
{
    progress.ShowResult(ResultRow::DNSDomain, StepCode::UnderWay);
    progress.ShowResult(ResultRow::DNSDomain, ToStepCode(adapter.SetDNSDomain(domain)));
}

void ApplyWINSServers(ActivationProgress& progress, AdapterConfig& adapter,
                      AdapterConfigService& service, const QString& settingId, QStringList servers)
{
    progress.ShowResult(ResultRow::WINS, StepCode::UnderWay);
    // Fills the list up to two entries so that both at() calls below are valid: one server gets an
    // empty secondary, and an empty list sends two empty strings.
    while (servers.size() < 2)
        servers.append(QString());
    // The code is held back until the list has been written; if that write throws, the row is
    // still under way and can fail, rather than having shown success already.
    const StepCode code = ToStepCode(adapter.SetWINSServer(servers.at(0), servers.at(1)));
    if (servers.size() > 2)
        service.WriteNameServerList(settingId, servers);
    progress.ShowResult(ResultRow::WINS, code);
}

void ApplyDefaultPrinter(ActivationProgress& progress, Printers& printers, const QString& name)
{
    progress.ShowResult(ResultRow::Printer, StepCode::UnderWay);
    progress.ShowResult(ResultRow::Printer, SetDefaultPrinter(printers, name));
}

StepCode SetDefaultPrinter(Printers& printers, const QString& name)
{
    bool matched = false;
    bool allMade = true;
    for (const PrinterInfo& printer : printers.InstalledPrinters()) {
        if (printer.name != name)
            continue;
        matched = true;
        // MakeDefault stands left of && so that it runs for every match, even after an earlier
        // refusal; the other way round, one refusal would skip the rest.
        allMade = printers.MakeDefault(printer) && allMade;
    }
    if (!matched)
        return StepCode::NoSuchPrinter;
    return allMade ? StepCode::Done : StepCode::Failed;
}

} // namespace quillon
