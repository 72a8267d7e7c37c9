/*
 * Recognizes the networks on this machine's adapters, then either prints them all with an exit
 * status or picks the profile of the first known one. Both ways go through NetworksHere, which
 * writes the reason for a failure itself, so its callers just return on nullopt.
 */
#include "app/NetworkWhich.h"

#include "cli/RecognizedNetworksJson.h"
#include "engine/KnownNetworks.h"
#include "engine/NetworkRecognition.h"
#include "platform/Platform.h"
#include "platform/PlatformChoice.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace quillon {

namespace {

// Flushed each time, since standard output is usually buffered in blocks when it goes to a pipe or
// file.
void WriteLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

// nullopt when the adapters cannot be read; the reason is written.
std::optional<QList<RecognizedNetwork>> NetworksHere(Platform& platform,
                                                     const QString& settingsPath)
{
    try {
        return NetworkRecognition(platform).Recognize(IniFile(settingsPath));
    } catch (const std::exception& error) {
        WriteLine(stderr, QStringLiteral("Quillon: %1").arg(QString::fromLocal8Bit(error.what())));
        return std::nullopt;
    }
}

} // namespace

int PrintProfilesOfNetworks(int argc, char** argv, bool json)
{
    // The system bus goes through Qt, which wants an application object first.
    const QCoreApplication application(argc, argv);
    const auto platform = CreatePlatformFromEnvironment();
    const auto networks = NetworksHere(*platform, SettingsPath());
    if (!networks)
        return 1;
    // An empty list finds nothing and so ends with 1, like a list where no network has a profile.
    const bool found =
        std::any_of(networks->begin(), networks->end(),
                    [](const RecognizedNetwork& network) { return network.profile.has_value(); });
    const int status = found ? 0 : 1;
    if (json) {
        std::fputs(RecognizedNetworksDocument(*networks, status).constData(), stdout);
        std::fflush(stdout);
        return status;
    }
    // All four values go into one arg call, so a profile name containing "%4" is printed as it is
    // and not filled in by a later value.
    for (const RecognizedNetwork& network : *networks) {
        // The network in the form a profile's Networks key keeps it.
        WriteLine(
            stdout,
            QStringLiteral("%1\t%2\t%3\t%4")
                .arg(network.settingId,
                     network.profile ? QString::number(*network.profile) : QStringLiteral("none"),
                     network.profileName, NetworkToText(network.seen)));
    }
    return status;
}

std::optional<QString> ProfileOfTheNetworkHere(Platform& platform, const QString& settingsPath)
{
    const auto networks = NetworksHere(platform, settingsPath);
    if (!networks)
        return std::nullopt;
    // List order decides: if the first network has no profile, the second has 3 and the third 1,
    // the result is "3".
    for (const RecognizedNetwork& network : *networks)
        if (network.profile)
            return QString::number(*network.profile);
    WriteLine(stderr,
              QStringLiteral("Quillon: no profile belongs to the network of any adapter here; "
                             "nothing applied"));
    return std::nullopt;
}

} // namespace quillon
