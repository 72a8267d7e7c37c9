#pragma once

#include "platform/AdapterState.h"
#include "platform/Platform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quillon::contract {

// What a backend holds for the adapter under test and for the machine, in one form for every
// backend. Each fixture reads it from where the backend keeps it (the kernel and the system's
// files, the simulated state), never through the backend's own readers.
struct BackendState {
    // The adapter's state as the platform's readers give it; its DNS servers are nullopt when
    // there are none, so that states compare alike whoever read them.
    AdapterState adapter;
    QStringList winsServers;

    QString hostName;
    QString workgroup;
    QStringList printers;
    QString defaultPrinter;

    bool operator==(const BackendState&) const = default;
};

// The state with its IPv6 addresses and default routes in one order, as the platform holds
// them as sets.
BackendState InOneOrder(BackendState s);

// The servers as the state keeps them: nullopt when there are none.
std::optional<QStringList> ServersOrNone(const QStringList& servers);

// A starting state: an adapter without any configuration on a machine with a name and a
// workgroup, and no printers; its IPv6, where the backend sets it, automatic and offered nothing.
BackendState MachineStart();

// What the DHCP server behind the adapter hands out (when a case asks for one).
inline constexpr char kLeasedNetwork[] = "10.77.0.";
inline constexpr int kLeasedPrefixLength = 24;
inline constexpr char kLeasedGateway[] = "10.77.0.1";
inline constexpr char kLeasedDnsServer[] = "10.77.0.53";

// What the router on the adapter's link advertises (when a case asks for one): an adapter takes
// an address of this prefix only under Automatic, so a case with one starts Manual or Off.
inline constexpr char kAdvertisedPrefix[] = "fd77::/64";

struct StartingState {
    BackendState state;
    bool dhcpServer = false;
    bool routerAdvertisement = false;
};

// One backend with one adapter in a given starting state. A backend joins the contract with one
// file that subclasses this and defines kBackendName and StartBackend below, and one
// quillon_backend_contract call in this folder's CMakeLists.txt.
class BackendFixture {
public:
    virtual ~BackendFixture() = default;
    virtual Platform& platform() = 0;
    // The SettingID of the adapter under test.
    virtual QString adapterId() const = 0;
    // The state as it stands now.
    virtual BackendState read() = 0;
    // The state once a change the backend has answered for has reached it: at once where the
    // answer comes after the change, later where a service carries it out after answering.
    virtual BackendState settledRead() { return read(); }
    // The adapter disappears (unplugged, removed).
    virtual void removeAdapter() = 0;
    // Takes the adapter down (disabled).
    virtual void disableAdapter() = 0;
    // Reads until the state satisfies the condition and has settled (a lease may take a while),
    // at most 30 s.
    BackendState readWhen(const std::function<bool(const BackendState&)>& condition);
};

// The backend of this test program. Its name keys the answers that differ between backends.
extern const char* const kBackendName;

// Builds the backend for the current test. nullptr when the case runs elsewhere (in a namespace
// of its own) and has given its verdict there.
std::unique_ptr<BackendFixture> StartBackend(const StartingState& start);

} // namespace quillon::contract
