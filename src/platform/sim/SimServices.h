#pragma once

#include "platform/Accounts.h"
#include "platform/Autostart.h"
#include "platform/DesktopProxy.h"
#include "platform/MachineIdentity.h"
#include "platform/NetworkFingerprint.h"
#include "platform/NetworkProbe.h"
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

// The desktop's proxy, kept in the state's "desktopProxy"; each change is recorded as a
// "SetProxy" call.
class SimDesktopProxy : public DesktopProxy {
public:
    explicit SimDesktopProxy(SimMachine& machine) : machine_(machine) { }
    bool Available() override;
    void Apply(const ProxySettings& proxy) override;
    std::optional<ProxySettings> Read() override;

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

// Every address answers but those the state lists as silent (an address, or "host:port" for a
// connection); a machine that cannot be read answers nothing.
class SimNetworkProbe : public NetworkProbe {
public:
    explicit SimNetworkProbe(SimMachine& machine) : machine_(machine) { }
    bool GatewayAnswers(const QString& settingId, const QString& gateway, int timeoutMs) override;
    bool DnsServerAnswers(const QString& server, int timeoutMs) override;
    bool AcceptsTcp(const QString& host, quint16 port, int timeoutMs) override;

private:
    bool Answers(const QString& address);

    SimMachine& machine_;
};

// The "network" of the adapter in the state; nothing for an unknown adapter or a machine that
// cannot be read.
class SimNetworkFingerprints : public NetworkFingerprintReader {
public:
    explicit SimNetworkFingerprints(SimMachine& machine) : machine_(machine) { }
    NetworkFingerprint ReadFingerprint(const QString& settingId) override;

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
