#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quillon {

class Platform;
struct RecognizedNetwork;

// quillon --which: one line per adapter a profile with networks applies to, tab-separated: the
// adapter, the number of the profile of the network seen there ("none" when no profile knows
// it), the profile's name and the network as a profile's Networks key keeps it. 0 when a
// profile was found, 1 when none was or the adapters could not be read (the reason on the
// error output). With json the same facts go out as one document instead (--which --json).
int PrintProfilesOfNetworks(int argc, char** argv, bool json);

// quillon --auto: the profile of the network seen on the first adapter where one is known;
// nullopt (with the reason on the error output) when there is none.
std::optional<QString> ProfileOfTheNetworkHere(Platform& platform, const QString& settingsPath);

} // namespace quillon
