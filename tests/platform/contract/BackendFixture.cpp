#include "BackendFixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace quillon::contract {

BackendState MachineStart()
{
    BackendState state;
    state.hostName = QStringLiteral("start-pc");
    state.workgroup = QStringLiteral("HOME");
    state.adapter.ipv6 = Ipv6State{};
    return state;
}

BackendState InOneOrder(BackendState s)
{
    if (s.adapter.ipv6) {
        auto& addresses = s.adapter.ipv6->addresses;
        std::sort(addresses.begin(), addresses.end(),
                  [](const IpAddress& a, const IpAddress& b) { return a.address < b.address; });
        auto& gateways = s.adapter.ipv6->gateways;
        std::sort(gateways.begin(), gateways.end(),
                  [](const IpGateway& a, const IpGateway& b) { return a.address < b.address; });
    }
    return s;
}

std::optional<QStringList> ServersOrNone(const QStringList& servers)
{
    return servers.isEmpty() ? std::nullopt : std::optional<QStringList>(servers);
}

BackendState BackendFixture::readWhen(const std::function<bool(const BackendState&)>& condition)
{
    QElapsedTimer timer;
    timer.start();
    // A DHCP client sets the address, then the routes, then the name servers and last its lease
    // file, each a moment apart: the state counts once it holds and has not moved for a while.
    constexpr int kSettledLooks = 3;
    BackendState state = read();
    int unchangedLooks = 0;
    while (!(condition(state) && unchangedLooks >= kSettledLooks) && timer.elapsed() < 30000) {
        QThread::msleep(100);
        const BackendState next = read();
        unchangedLooks = next == state ? unchangedLooks + 1 : 0;
        state = next;
    }
    return state;
}

} // namespace quillon::contract
