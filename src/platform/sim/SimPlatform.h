#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimAdapters.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/SimState.h"

// The simulated machine: every service of Platform over one state, kept in a JSON file
// (QUILLON_SIM_STATE) or, for unit tests, in memory. Nothing on the real machine changes;
// started files and launches are only recorded.
//
// State file: one JSON object; every key is optional (tests/platform/sim/sample-state.json).
//   "connectFails": bool           Connect throws PlatformError while true
//   "adapters": [ {                in the service's enumeration order
//       "SettingID", "MACAddress", "ServiceName", "Caption", "DNSDomain": text
//       "IPEnabled", "DHCPEnabled": "True"/"False" (default "True" / "False")
//       "IPAddress", "IPSubnet", "DefaultIPGateway", "GatewayCostMetric",
//       "DNSServerSearchOrder": [text]  (absent or null: the adapter reports no list)
//       "WINSPrimaryServer", "WINSSecondaryServer": text
//       "network": { "gateway", "gatewayMac", "dhcpServer", "dhcpDomain", "router6", "router6Mac",
//                    "ssid", "bssid": text }   the network it is on (absent: none known)
//       "DHCPLease": { "IPAddress", "IPSubnet", "DefaultIPGateway", "DNSServerSearchOrder": [text]
//       }
//                                  what EnableDHCP gets; without a lease it reports 0.0.0.0
//       "IPv6": { "mode": "automatic"|"manual"|"off" (default "automatic"),
//                 "addresses": ["address/prefix"], "gateways": [{"address": text, "metric": n}],
//                 "dnsServers": [text] }   its IPv6 (absent: automatic, nothing obtained)
//       "routerAdvertisement": { "prefix": "fd77::/64", "router": text, "dnsServers": [text] }
//                                  the router on its link: what PutIpv6 Automatic obtains
//   } ]
//   "connectionNames": { SettingID: text }         absent or empty: "[?]"
//   "nameServerLists": { SettingID: [text] }       written by WriteNameServerList
//   "nameServerListError": 0 | 1 | 2               makes WriteNameServerList throw "(1)" / "(2)"
//   "hostName", "workgroup": text                  ComputerName is the first label, 15 characters
//   "printers": [ {"name", "device", "driver", "port"} ], "defaultPrinter": text
//   "desktopProxy": { "mode": "none"|"manual"|"auto", "http", "https", "ftp", "socks": "host:port",
//                     "sameForAll", "directHosts": [text], "autoConfigUrl" }
//                                  absent: the desktop keeps no proxy; SetProxy changes it
//   "startedFiles", "openedAddresses": [text]      what the shell was asked to start
//   "autostartAvailable": bool (true), "autostart": { entry name: command line }
//   "isAdmin": bool (true), "currentUser": text
//   "accounts": [ {"user", "domain", "password"} ] RelaunchAsUser: 0 on a match, else 1326
//   "launches": [ {"user", "domain", "program", "arguments": [text]} ]
//   "scriptedResults": { method: [code, ...] }     the next calls of that method return these
//                                                  codes in turn; a non-zero one changes nothing
//   "calls": [ {"method", "adapter", "arguments": [...], "result": code} ]
//                                                  every call that can change the machine, in
//                                                  order; omitted optional arguments are null
//
// The methods validate like the real service (EnableStatic: 68 no addresses or a count unlike
// the masks', 70 bad address, 66 bad mask; SetGateways: 71 bad gateway, 68 bad metrics;
// SetDNSServerSearchOrder and SetWINSServer: 70; SetDNSDomain: 73; 84 on an adapter that is not
// IP-enabled; 91 without administrator rights), then change the state the way the machine would.
//
// A missing, unreadable or malformed state file (or none named) is never replaced: Connect
// throws PlatformError saying what is wrong, readers answer empty, changes fail. The file is read
// again when its contents change, so a test may edit it between two calls of a running program.
namespace quillon {

class SimPlatform : public Platform {
public:
    explicit SimPlatform(const QString& stateFile);
    // A machine in memory only, for tests that set it up in code.
    explicit SimPlatform(SimState state);

    AdapterConfigService& adapters() override { return adapters_; }
    MachineIdentity& identity() override { return identity_; }
    Printers& printers() override { return printers_; }
    Shell& shell() override { return shell_; }
    Autostart& autostart() override { return autostart_; }
    Accounts& accounts() override { return accounts_; }
    // Fires when the state file changes; nullptr for a machine in memory, which only this
    // process changes.
    std::unique_ptr<LinkWatch> WatchLinks(LinksChanged changed) override;
    NetworkProbe* networkProbe() override { return &probe_; }
    NetworkFingerprintReader* fingerprints() override { return &fingerprints_; }
    DesktopProxy* desktopProxy() override { return &proxy_; }

    // The current state (empty when the state file cannot be read).
    SimState state();
    // Replaces the state; with a state file, writes it (throws PlatformError when it cannot).
    void setState(const SimState& state);

private:
    QString stateFile_;
    SimMachine machine_;
    SimAdapterService adapters_{machine_};
    SimIdentity identity_{machine_};
    SimPrinters printers_{machine_};
    SimShell shell_{machine_};
    SimAutostart autostart_{machine_};
    SimAccounts accounts_{machine_};
    SimNetworkProbe probe_{machine_};
    SimNetworkFingerprints fingerprints_{machine_};
    SimDesktopProxy proxy_{machine_};
};

} // namespace quillon
