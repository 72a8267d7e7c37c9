#pragma once

#include "platform/Accounts.h"
#include "platform/Autostart.h"
#include "platform/MachineIdentity.h"
#include "platform/Printers.h"
#include "platform/Shell.h"

namespace quillon {

class SimMachine;

// The machine-wide services of the simulated machine. Each change goes through
// SimMachine::call, so it is logged, can be scripted and lands in the state file.

class SimIdentity : public MachineIdentity {
public:
    explicit SimIdentity(SimMachine& machine) : machine_(machine) { }
    QString ComputerName() const override;
    bool SetComputerName(const QString& name) override;
    QString HostName() const override;
    bool SetHostName(const QString& name) override;
    QString WorkgroupName() const override;
    std::int32_t JoinWorkgroup(const QString& name) override;

private:
    SimMachine& machine_;
};

class SimPrinters : public Printers {
public:
    explicit SimPrinters(SimMachine& machine) : machine_(machine) { }
    QList<PrinterInfo> InstalledPrinters() const override;
    QString DefaultPrinter() const override;
    bool MakeDefault(const PrinterInfo& printer) override;

private:
    SimMachine& machine_;
};

// Files are not run: a started file is recorded, a missing one fails.
class SimShell : public Shell {
public:
    explicit SimShell(SimMachine& machine) : machine_(machine) { }
    StartOutcome StartFile(const QString& path) override;
    bool OpenAddress(const QString& address) override;

private:
    SimMachine& machine_;
};

class SimAutostart : public Autostart {
public:
    explicit SimAutostart(SimMachine& machine) : machine_(machine) { }
    bool SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                      const QString& suffix) override;

private:
    SimMachine& machine_;
};

// Processes are not started: a launch under a known account with its password is recorded.
class SimAccounts : public Accounts {
public:
    explicit SimAccounts(SimMachine& machine) : machine_(machine) { }
    bool IsUserAdmin() const override;
    bool AuthorizesThroughDesktop() const override { return false; }
    QString CurrentUserName() const override;
    std::uint32_t RelaunchAsUser(const QString& user, const QString& domain,
                                 const QString& password, const QString& programFile,
                                 const QStringList& arguments) override;
    QString ErrorMessage(std::uint32_t code) const override;

private:
    SimMachine& machine_;
};

} // namespace quillon
