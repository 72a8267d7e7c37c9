#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <utility>
#include <vector>

namespace quillon {

// Which of a link's two DHCP clients: the IPv4 one, or the DHCPv6 one beside it.
enum class DhcpFamily { Ipv4, Ipv6 };

// What the DHCPv6 client asks for: addresses too (the router's M flag), or only the other
// settings such as DNS servers (its O flag).
enum class Dhcpv6Kind { Stateful, Stateless };

// A DHCP client process and the arguments it was started with.
struct DhcpClientProcess {
    pid_t pid = 0;
    QStringList arguments;

    bool manages(const QString& interfaceName) const;
    // Ipv6 for a client started with -6 (dhclient, dhcpcd), else Ipv4.
    DhcpFamily family() const;
};

// Starts and stops the DHCP clients of one link. A client runs detached with its pid and lease
// files in our runtime folder, so it keeps the lease after the program ends and a later listing
// still sees it. The IPv4 client and the DHCPv6 one are told apart by their command lines and
// files: a change of one family never ends the other's.
class DhcpClients {
public:
    explicit DhcpClients(QString runtimeFolder);

    // The running IPv4 clients of the link (ours or anyone's), found through their pid files.
    std::vector<pid_t> managersOf(const QString& interfaceName) const;
    bool manages(const QString& interfaceName) const;

    // Whether dhclient, dhcpcd or udhcpc is installed (and can keep its state with us).
    bool installed() const;
    // 0 when a client now manages the link (also when one already did), 81 when no DHCP client
    // is installed or it cannot be started.
    ResultCode start(const QString& interfaceName) const;
    // Ends every client that manages the link: 0, or 91 when one of them is not ours to end.
    ResultCode stop(const QString& interfaceName) const;
    // The DNS servers of the newest lease our dhclient holds for the link; empty when none.
    QStringList leaseNameServers(const QString& interfaceName) const;
    // One option of that newest lease as dhclient wrote it (quotes removed), "" when none.
    QString leaseOption(const QString& interfaceName, const QString& option) const;

    // The link's DHCPv6 client: only dhclient, which keeps its lease file with us.
    bool managesIpv6(const QString& interfaceName) const;
    // 0 when a DHCPv6 client now manages the link (also when one already did, of either kind),
    // 81 when dhclient is not installed or cannot be started.
    ResultCode startIpv6(const QString& interfaceName, Dhcpv6Kind kind) const;
    // Ends every DHCPv6 client of the link: 0, or 91 when one of them is not ours to end.
    ResultCode stopIpv6(const QString& interfaceName) const;
    // The DNS servers of the newest DHCPv6 lease our dhclient holds for the link; empty when none.
    QStringList ipv6LeaseNameServers(const QString& interfaceName) const;

private:
    std::vector<pid_t> managersOf(const QString& interfaceName, DhcpFamily family) const;
    ResultCode stop(const QString& interfaceName, DhcpFamily family) const;
    // The first installed client: its path and its name, or two empty texts.
    std::pair<QString, QString> program() const;
    QString stateFile(const QString& client, const QString& interfaceName,
                      const QString& suffix) const;

    QString runtimeFolder_;
};

} // namespace quillon
