// Prints what the program's platform reads for every adapter, one line each:
// SettingID|Caption|DHCP (True/False)|addresses|masks|gateways|gateway metrics|DNS servers|
// DNS domain (lists joined by ","), for the system tests to compare with what NetworkManager and
// the kernel hold.
#include "platform/AdapterConfig.h"
#include "platform/PlatformChoice.h"
#include "settings/AdapterEntry.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

namespace {

// The caption as the adapter list remembers it.
QString CaptionOf(const quillon::AdapterName& name)
{
    return name.caption.value_or(quillon::AdapterCaption(name.index, name.description));
}

QString Joined(const std::optional<QStringList>& list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

QString Line(const quillon::AdapterConfig& adapter)
{
    const quillon::AdapterState state = adapter.ReadState();
    QStringList addresses;
    QStringList masks;
    for (const quillon::IpAddress& a : state.addresses) {
        addresses << a.address;
        masks << quillon::MaskOfPrefix(a.prefixLength);
    }
    QStringList gateways;
    QStringList metrics;
    for (const quillon::IpGateway& g : state.gateways) {
        gateways << g.address;
        metrics << QString::number(g.metric);
    }
    return QStringList{adapter.SettingID(),
                       CaptionOf(adapter.Name()),
                       state.dhcp ? QStringLiteral("True") : QStringLiteral("False"),
                       addresses.join(QLatin1Char(',')),
                       masks.join(QLatin1Char(',')),
                       gateways.join(QLatin1Char(',')),
                       metrics.join(QLatin1Char(',')),
                       Joined(state.dnsServers),
                       state.dnsDomain}
        .join(QLatin1Char('|'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        auto platform = quillon::CreatePlatformFromEnvironment();
        for (const auto& adapter : platform->adapters().Connect())
            out << Line(*adapter) << '\n';
    } catch (const std::exception& error) {
        QTextStream(stderr) << error.what() << '\n';
        return 1;
    }
    return 0;
}
