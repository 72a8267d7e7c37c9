// Prints, one line each as they come: "nm" for every signal of NetworkManager's own watch, and
// what the tray would say after each check of the live state ("match NAME on ADAPTER", "none",
// "failed REASON"). Usage: quillon_nm_live_match_probe SETTINGS_INI
#include "engine/LiveProfileWatch.h"
#include "platform/LinkWatch.h"
#include "platform/PlatformChoice.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace quillon {
std::unique_ptr<LinkWatch> WatchNetworkManagerOnly(LinksChanged changed);
} // namespace quillon

namespace {

void Say(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SETTINGS_INI\n", argv[0]);
        return 2;
    }
    const auto platform = quillon::CreatePlatformFromEnvironment();
    const auto networkManager = quillon::WatchNetworkManagerOnly([] { Say(QStringLiteral("nm")); });
    quillon::LiveProfileWatch watch(*platform, QString::fromLocal8Bit(argv[1]));
    QObject::connect(&watch, &quillon::LiveProfileWatch::checked,
                     [](const quillon::ProfileMatcher::Result& result) {
                         Say(result.match ? QStringLiteral("match %1 on %2")
                                                .arg(result.match->profileName, result.adapterName)
                                          : QStringLiteral("none"));
                     });
    QObject::connect(&watch, &quillon::LiveProfileWatch::checkFailed,
                     [](const QString& reason) { Say(QStringLiteral("failed ") + reason); });
    watch.Start();
    return app.exec();
}
