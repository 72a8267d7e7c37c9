/*
 * Answers questions about a simulated machine from its stored state; only StartFile also looks at
 * the real disk. Queries of the state get it from machine_.read() and fall back to an empty value
 * or false when that is null. Changes hand machine_.call() a method name, the arguments to log and
 * a lambda that checks its conditions before it edits the state and returns an error number, 0 for
 * success. The optional number that comes back is then reduced to a bool or passed on as a code.
 */
#include "platform/sim/SimServices.h"

#include "platform/sim/SimArguments.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimValidation.h"

#include <QFileInfo>
#include <algorithm>

namespace quillon {

namespace {

// System error numbers the simulated services answer with.
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPathNotFound = 3;
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kInvalidWorkgroupName = 2695;
constexpr std::uint32_t kInvalidName = 123;

// An empty optional compares unequal to 0, so a call that gave no result counts as a failure, just
// like an error number.
bool Succeeded(const std::optional<std::uint32_t>& result)
{
    return result == 0u;
}

} // namespace

// Derived from the host name: the part before the first dot, cut to 15 characters.
// "reception-desk-07.example.org" gives "reception-desk-".
QString SimIdentity::ComputerName() const
{
    const SimState* state = machine_.read();
    return state ? state->hostName.section(QLatin1Char('.'), 0, 0).left(15) : QString();
}

// Replaces the whole host name, from which both names are read: after "front.example.org" is set
// to "DESK2", HostName() returns "DESK2" too.
bool SimIdentity::SetComputerName(const QString& name)
{
    return Succeeded(machine_.call("SetComputerName", {}, {SimArgument(name)}, [&](SimState& s) {
        // Rights are checked before the name, so a user without them gets 5 even for a bad name.
        if (!s.isAdmin)
            return kAccessDenied;
        if (!IsNetBiosName(name))
            return kInvalidName;
        s.hostName = name;
        // The u is needed: the lambda declares no return type, so its returns must all deduce the
        // same unsigned type as the constants.
        return 0u;
    }));
}

QString SimIdentity::HostName() const
{
    const SimState* state = machine_.read();
    return state ? state->hostName : QString();
}

bool SimIdentity::SetHostName(const QString& name)
{
    return Succeeded(machine_.call("SetHostName", {}, {SimArgument(name)}, [&](SimState& s) {
        if (!s.isAdmin)
            return kAccessDenied;
        if (name.isEmpty())
            return kInvalidName;
        s.hostName = name;
        return 0u;
    }));
}

QString SimIdentity::WorkgroupName() const
{
    const SimState* state = machine_.read();
    return state ? state->workgroup : QString();
}

// Hands back the error number itself, so the caller can tell 5 (no rights) from 2695 (bad name); a
// call without a result is reported as 2.
std::int32_t SimIdentity::JoinWorkgroup(const QString& name)
{
    const std::optional<std::uint32_t> result =
        machine_.call("JoinWorkgroup", {}, {SimArgument(name)}, [&](SimState& s) {
            if (!s.isAdmin)
                return kAccessDenied;
            if (!IsNetBiosName(name))
                return kInvalidWorkgroupName;
            s.workgroup = name;
            return 0u;
        });
    return static_cast<std::int32_t>(result.value_or(kFileNotFound));
}

QList<PrinterInfo> SimPrinters::InstalledPrinters() const
{
    const SimState* state = machine_.read();
    return state ? state->printers : QList<PrinterInfo>();
}

QString SimPrinters::DefaultPrinter() const
{
    const SimState* state = machine_.read();
    return state ? state->defaultPrinter : QString();
}

bool SimPrinters::MakeDefault(const PrinterInfo& printer)
{
    return Succeeded(
        machine_.call("MakeDefault", {}, {SimArgument(printer.name)}, [&](SimState& s) {
            // Matched by name alone, case included; the argument's device, driver and port play no
            // part.
            const bool installed =
                std::any_of(s.printers.begin(), s.printers.end(),
                            [&](const PrinterInfo& p) { return p.name == printer.name; });
            if (!installed)
                return kFileNotFound;
            s.defaultPrinter = printer.name;
            return 0u;
        }));
}

StartOutcome SimShell::StartFile(const QString& path)
{
    const bool started =
        Succeeded(machine_.call("StartFile", {}, {SimArgument(path)}, [&](SimState& s) {
            // Checks the real disk, not the state; a directory fails too.
            if (!QFileInfo(path).isFile())
                return kFileNotFound;
            s.startedFiles.append(path);
            return 0u;
        }));
    if (started)
        return {};
    // The bool no longer holds the code, so a second look at the disk finds the reason: if the
    // file exists, something other than its absence stopped the call.
    return {QFileInfo(path).isFile() ? StartOutcome::Failure::NotStarted
                                     : StartOutcome::Failure::Missing,
            {}};
}

bool SimShell::OpenAddress(const QString& address)
{
    return Succeeded(machine_.call("OpenAddress", {}, {SimArgument(address)}, [&](SimState& s) {
        if (address.trimmed().isEmpty())
            return kFileNotFound;
        s.openedAddresses.append(address);
        return 0u;
    }));
}

bool SimAutostart::SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                                const QString& suffix)
{
    const QJsonArray arguments{SimArgument(valueName), SimArgument(programPath),
                               SimArgument(enable), SimArgument(suffix)};
    return Succeeded(machine_.call("SetAutostart", {}, arguments, [&](SimState& s) {
        if (!s.autostartAvailable)
            return kPathNotFound;
        // The suffix is joined without a separator, so it must bring its own space: "app.exe" and
        // " -tray" give "app.exe -tray". Enabling again replaces the entry, and removing one that
        // does not exist still succeeds.
        if (enable)
            s.autostart.insert(valueName, programPath + suffix);
        else
            s.autostart.remove(valueName);
        return 0u;
    }));
}

bool SimAccounts::IsUserAdmin() const
{
    const SimState* state = machine_.read();
    return state && state->isAdmin;
}

QString SimAccounts::CurrentUserName() const
{
    const SimState* state = machine_.read();
    // A name of 15 characters is returned whole; one of 16 gives an empty text, not a shortened
    // name.
    if (!state || state->currentUser.size() > 15)
        return {};
    return state->currentUser;
}

std::uint32_t SimAccounts::RelaunchAsUser(const QString& user, const QString& domain,
                                          const QString& password, const QString& programFile,
                                          const QStringList& arguments)
{
    // The password is checked but never logged.
    const QJsonArray logged{SimArgument(user), SimArgument(domain), SimArgument(programFile),
                            SimArgument(arguments)};
    // An account stored without a domain matches whatever domain is given. User and domain ignore
    // case, the password does not.
    const auto matches = [&](const SimAccount& a) {
        const bool sameDomain =
            a.domain.isEmpty() || a.domain.compare(domain, Qt::CaseInsensitive) == 0;
        return a.user.compare(user, Qt::CaseInsensitive) == 0 && sameDomain
            && a.password == password;
    };
    return machine_
        .call("RelaunchAsUser", {}, logged,
              [&](SimState& s) {
                  if (std::none_of(s.accounts.begin(), s.accounts.end(), matches))
                      return kLogonFailure;
                  s.launches.append({user, domain, programFile, arguments});
                  return 0u;
              })
        .value_or(kFileNotFound);
}

// Codes without a text of their own, such as 123, come out as "System error 123."
QString SimAccounts::ErrorMessage(std::uint32_t code) const
{
    switch (code) {
    case 0:
        return QStringLiteral("The operation completed successfully.");
    case kFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case kAccessDenied:
        return QStringLiteral("Access is denied.");
    case kLogonFailure:
        return QStringLiteral("The user name or password is incorrect.");
    default:
        return QStringLiteral("System error %1.").arg(code);
    }
}

bool SimNetworkProbe::Answers(const QString& address)
{
    const SimState* state = machine_.read();
    return state && !state->silentAddresses.contains(address);
}

bool SimNetworkProbe::GatewayAnswers(const QString&, const QString& gateway, int)
{
    return Answers(gateway);
}

bool SimNetworkProbe::DnsServerAnswers(const QString& server, int)
{
    return Answers(server);
}

bool SimNetworkProbe::AcceptsTcp(const QString& host, quint16 port, int)
{
    return Answers(host + QLatin1Char(':') + QString::number(port));
}

NetworkFingerprint SimNetworkFingerprints::ReadFingerprint(const QString& settingId)
{
    const SimState* state = machine_.read();
    const SimAdapter* adapter = state ? state->adapter(settingId) : nullptr;
    return adapter ? adapter->network : NetworkFingerprint{};
}

} // namespace quillon
