#pragma once

#include "platform/ResultCodes.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <utility>
#include <vector>

namespace quillon {

// A DHCP client process of this network namespace and the arguments it was started with.
struct DhcpClientProcess {
    pid_t pid = 0;
    QStringList arguments;

    bool manages(const QString& interfaceName) const;
};

// The DHCP clients running now (dhclient, dhcpcd, udhcpc, whoever started them), found through
// /proc; one scan serves every link of an adapter listing.
class DhcpClientScan {
public:
    DhcpClientScan();
    bool managesLink(const QString& interfaceName) const;
    std::vector<pid_t> managersOf(const QString& interfaceName) const;

private:
    std::vector<DhcpClientProcess> processes_;
};

// Starts and stops the DHCP client of one link. The client runs detached with its pid and lease
// files in our runtime folder, so it keeps the lease after the program ends and a later listing
// still sees it.
class DhcpClients {
public:
    explicit DhcpClients(QString runtimeFolder);

    // Whether dhclient, dhcpcd or udhcpc is installed (and can keep its state with us).
    bool installed() const;
    // 0 when a client now manages the link (also when one already did), 81 when no DHCP client
    // is installed or it cannot be started.
    ResultCode start(const QString& interfaceName) const;
    // Ends every client that manages the link: 0, or 91 when one of them is not ours to end.
    ResultCode stop(const QString& interfaceName) const;
    // The DNS servers of the newest lease our dhclient holds for the link; empty when none.
    QStringList leaseNameServers(const QString& interfaceName) const;

private:
    // The first installed client: its path and its name, or two empty texts.
    std::pair<QString, QString> program() const;
    QString stateFile(const QString& client, const QString& interfaceName,
                      const QString& suffix) const;

    QString runtimeFolder_;
};

} // namespace quillon
