/*
 * Sorts the program's arguments by position into a CommandLine and offers the checks that are made
 * on it afterwards. Reading refuses nothing: profile and seconds are kept as typed, and
 * NamesExistingProfile and TrialSecondsOf judge them later against the settings file.
 */
#include "app/CommandLine.h"

#include "engine/SettingsTrial.h"
#include "settings/IniFile.h"
#include "settings/IniInteger.h"

namespace quillon {

namespace {

// Counted in UTF-16 units, as QString::size() does.
constexpr qsizetype kLongestArgumentShown = 60;

// Whole words only, case included. Whatever matches none is a Start, and the mode then tells the
// activations apart.
CommandLineRequest RequestFromArgument(const QString& firstArgument)
{
    if (firstArgument == QStringLiteral("--help"))
        return CommandLineRequest::Help;
    if (firstArgument == QStringLiteral("--version"))
        return CommandLineRequest::Version;
    if (firstArgument == QStringLiteral("--forget"))
        return CommandLineRequest::Forget;
    if (firstArgument == QStringLiteral("--which"))
        return CommandLineRequest::Which;
    if (firstArgument == QStringLiteral("--auto"))
        return CommandLineRequest::Auto;
    for (const char* flag : {"--list", "--show", "--export", "--import"}) {
        if (firstArgument == QLatin1String(flag))
            return CommandLineRequest::ProfileData;
    }
    return CommandLineRequest::Start;
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments)
{
    CommandLine line;
    if (arguments.size() > 1) {
        line.request = RequestFromArgument(arguments.at(1));
        line.mode = line.request == CommandLineRequest::Auto
            ? StartMode::ActivateSilent
            : StartModeFromArgument(arguments.at(1));
    }
    // --auto finds its profile itself.
    if (arguments.size() > 2 && line.request != CommandLineRequest::Auto)
        line.profile = arguments.at(2);
    const QString json = QStringLiteral("--json");
    // Looked for only behind the words that have a fixed place: from index 3 in "-as 2 --json",
    // from index 2 in "--which --json".
    line.json = (IsActivationMode(line.mode) && arguments.mid(3).contains(json))
        || (line.request == CommandLineRequest::Which && arguments.mid(2).contains(json));
    // "--try 2 30" stores "30", while "--try 2 --json" leaves the seconds unset, so the stored
    // choice applies.
    if (line.mode == StartMode::Trial && arguments.size() > 3 && arguments.at(3) != json)
        line.trialSeconds = arguments.at(3);
    return line;
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool IsActivationMode(StartMode mode)
{
    return mode == StartMode::Activate || mode == StartMode::ActivateSilent
        || mode == StartMode::Trial;
}

bool NamesExistingProfile(const std::optional<QString>& profile, const QString& settingsPath)
{
    // The integer test comes first so that a section whose name is no number cannot pass for a
    // profile.
    if (!profile || !ParseIniInteger(profile->toUtf8()))
        return false;
    return IniFile(settingsPath).sectionExists(*profile);
}

std::optional<int> TrialSecondsOf(const CommandLine& line, const QString& settingsPath)
{
    if (!line.trialSeconds)
        return ReadTrialChoice(IniFile(settingsPath)).seconds;
    bool ok = false;
    const int seconds = line.trialSeconds->toInt(&ok);
    // A number that bounding would alter is out of range and gives nullopt instead of being
    // adjusted. Text that is no int, or overflows one, ends here too.
    if (!ok || seconds != BoundedTrialSeconds(seconds))
        return std::nullopt;
    return seconds;
}

QString ArgumentForMessage(const QString& argument)
{
    if (argument.size() <= kLongestArgumentShown)
        return argument;
    // An argument of 61 units is cut to 60, or to 59 when the 60th opens a surrogate pair; the
    // message still reports 61.
    qsizetype shown = kLongestArgumentShown;
    // Never half a character.
    if (argument.at(shown - 1).isHighSurrogate())
        --shown;
    return QStringLiteral("%1… (%2 characters)").arg(argument.left(shown)).arg(argument.size());
}

} // namespace quillon
