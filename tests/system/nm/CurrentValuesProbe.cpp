// Prints what the program's platform reads for every adapter, one line each:
// SettingID|Caption|DHCP (True/False)|addresses|masks|gateways|gateway metrics|DNS servers|
// DNS domain (lists joined by ","), and where the platform reads IPv6 also
// IPv6 mode (automatic/manual/off)|addresses with prefix|"gateway metric" entries|DNS servers,
// for the system tests to compare with what NetworkManager and the kernel hold.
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
    // A caption that is stored wins; otherwise one is built from the index and description.
    return name.caption.value_or(quillon::AdapterCaption(name.index, name.description));
}

// An absent list and an empty one both print as an empty field.
QString Joined(const std::optional<QStringList>& list)
{
    return list ? list->join(QLatin1Char(',')) : QString();
}

QString ModeName(quillon::Ipv6Mode mode)
{
    switch (mode) {
    case quillon::Ipv6Mode::Automatic:
        return QStringLiteral("automatic");
    case quillon::Ipv6Mode::Manual:
        return QStringLiteral("manual");
    case quillon::Ipv6Mode::Off:
        return QStringLiteral("off");
    }
    return QString();
}

// The order here is the column order of the output. Empty lists still take up their field, so an
// automatic adapter with nothing set gives "automatic" and three empty fields.
QStringList Ipv6Fields(const quillon::Ipv6State& ipv6)
{
    QStringList addresses;
    for (const quillon::IpAddress& a : ipv6.addresses)
        addresses << QStringLiteral("%1/%2").arg(a.address).arg(a.prefixLength);
    QStringList gateways;
    for (const quillon::IpGateway& g : ipv6.gateways)
        gateways << QStringLiteral("%1 %2").arg(g.address).arg(g.metric);
    return {ModeName(ipv6.mode), addresses.join(QLatin1Char(',')), gateways.join(QLatin1Char(',')),
            ipv6.dnsServers.join(QLatin1Char(','))};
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
    QStringList fields{adapter.SettingID(),
                       CaptionOf(adapter.Name()),
                       state.dhcp ? QStringLiteral("True") : QStringLiteral("False"),
                       addresses.join(QLatin1Char(',')),
                       masks.join(QLatin1Char(',')),
                       gateways.join(QLatin1Char(',')),
                       metrics.join(QLatin1Char(',')),
                       Joined(state.dnsServers),
                       state.dnsDomain};
    // A line has 9 fields without IPv6 state and 13 with it, so a reader can tell "not read" from
    // "read but empty" by the count.
    if (state.ipv6)
        fields << Ipv6Fields(*state.ipv6);
    return fields.join(QLatin1Char('|'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        // Creating the platform, connecting and reading an adapter may all throw. Lines written
        // before the exception are still flushed when `out` is destroyed, so a reader must check
        // for exit code 1 before taking the list as complete.
        auto platform = quillon::CreatePlatformFromEnvironment();
        for (const auto& adapter : platform->adapters().Connect())
            out << Line(*adapter) << '\n';
    } catch (const std::exception& error) {
        QTextStream(stderr) << error.what() << '\n';
        return 1;
    }
    return 0;
}
