// Prints what the program's platform reads for every adapter, one line each:
// SettingID|Caption|DHCPEnabled|IPAddress|IPSubnet|DefaultIPGateway|GatewayCostMetric|
// DNSServerSearchOrder|DNSDomain (lists joined by ","), for the system tests to compare with
// what NetworkManager and the kernel hold.
#include "platform/PlatformChoice.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

namespace {

QString Joined(const std::optional<QStringList>& list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        auto platform = quillon::CreatePlatformFromEnvironment();
        for (const auto& adapter : platform->adapters().Connect())
            out << QStringList{adapter->SettingID(),
                               adapter->Caption(),
                               adapter->DHCPEnabled(),
                               Joined(adapter->IPAddress()),
                               Joined(adapter->IPSubnet()),
                               Joined(adapter->DefaultIPGateway()),
                               Joined(adapter->GatewayCostMetric()),
                               Joined(adapter->DNSServerSearchOrder()),
                               adapter->DNSDomain()}
                       .join(QLatin1Char('|'))
                << '\n';
    } catch (const std::exception& error) {
        QTextStream(stderr) << error.what() << '\n';
        return 1;
    }
    return 0;
}
