#include "app/CommandLine.h"

#include "settings/IniFile.h"
#include "settings/IniInteger.h"

namespace quillon {

CommandLine ReadCommandLine(const QStringList& arguments)
{
    CommandLine line;
    if (arguments.size() > 1)
        line.mode = StartModeFromArgument(arguments.at(1));
    if (arguments.size() > 2)
        line.profile = arguments.at(2);
    return line;
}

bool IsActivationMode(StartMode mode)
{
    return mode == StartMode::Activate || mode == StartMode::ActivateSilent;
}

bool NamesExistingProfile(const std::optional<QString>& profile, const QString& settingsPath)
{
    if (!profile || !ParseIniInteger(profile->toUtf8()))
        return false;
    return IniFile(settingsPath).sectionExists(*profile);
}

} // namespace quillon
