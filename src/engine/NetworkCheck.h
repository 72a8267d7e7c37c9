#pragma once

#include <QString>

#include <optional>

namespace quillon {

class ActivationProgress;
class IniFile;
class Platform;

// Whether an activation checks afterwards that its network works, and which connection it
// tries besides the gateway and the DNS servers.
struct NetworkCheckChoice {
    bool enabled = false;
    QString host; // empty: no connection is tried
    quint16 port = 0;
    // The profile sets a static IPv6: its gateway and DNS servers are asked as well.
    bool ipv6 = false;
};

// The profile's own part of the choice as its editor shows and stores it: the tick, and the
// connection as typed ("host:port"; one without a valid port tries no connection).
struct ProfileNetworkCheck {
    bool ticked = false;
    QString target;
};
ProfileNetworkCheck ReadProfileNetworkCheck(const IniFile& ini, const QString& section);
void WriteProfileNetworkCheck(IniFile& ini, const QString& section,
                              const ProfileNetworkCheck& check);

// On when the profile's `chkNetworkCheck` or the options' `NetworkCheck` is; the connection
// from the profile's `NetworkCheckHost` ("host:port", the host a name or an address).
NetworkCheckChoice ReadNetworkCheckChoice(const IniFile& ini, const QString& section);

// Asks the network of the adapter as it is now: the gateway its traffic takes (the default
// route of the lowest metric), each DNS server, the same of its IPv6 where the choice says so,
// and the choice's connection. Shows the outcome
// on the row "Network check" (OK, or what did not answer, an error); true when all answered.
// The window stays alive meanwhile.
bool CheckNetwork(Platform& platform, ActivationProgress& progress, const QString& settingId,
                  const NetworkCheckChoice& choice);

} // namespace quillon
