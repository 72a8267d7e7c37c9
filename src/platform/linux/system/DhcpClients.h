#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <utility>
#include <vector>

namespace quillon {

// A DHCP client process and the arguments it was started with.
struct DhcpClientProcess {
    pid_t pid = 0;
    QStringList arguments;

    bool manages(const QString& interfaceName) const;
};

// Starts and stops the DHCP client of one link. The client runs detached with its pid and lease
// files in our runtime folder, so it keeps the lease after the program ends and a later listing
// still sees it.
class DhcpClients {
public:
    explicit DhcpClients(QString runtimeFolder);

    // The running clients of the link (ours or anyone's), found through their pid files.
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

private:
    // The first installed client: its path and its name, or two empty texts.
    std::pair<QString, QString> program() const;
    QString stateFile(const QString& client, const QString& interfaceName,
                      const QString& suffix) const;

    QString runtimeFolder_;
};

} // namespace quillon
