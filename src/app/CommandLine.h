#pragma once

#include "engine/StartMode.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// What a start is asked for: the program itself, only its help or version text, removing
// what it left in the system's services (--forget), naming the profiles of the networks here
// (--which), applying the one of this network as -as would (--auto), or reading and moving
// profiles (--list, --show, --export, --import).
enum class CommandLineRequest { Start, Help, Version, Forget, Which, Auto, ProfileData };

// What the first two command-line arguments ask for (three for --try); later ones are not
// looked at, but for --json after an activation's profile or after --which.
struct CommandLine {
    CommandLineRequest request = CommandLineRequest::Start;
    StartMode mode = StartMode::Normal;
    std::optional<QString> profile; // the second argument, as typed
    std::optional<QString> trialSeconds; // --try's third argument, as typed
    // -as N --json, --try N [SECONDS] --json, --which --json: the results as one document
    bool json = false;
};

// arguments as QCoreApplication::arguments() gives them, the program first.
CommandLine ReadCommandLine(const QStringList& arguments);
// The same list from main()'s arguments, before there is an application object.
QStringList ArgumentsOf(int argc, char** argv);

bool IsActivationMode(StartMode mode);

// The profile to activate: the second argument reads as an integer and settings.ini has a
// section of exactly that name ("02" does not name section "2").
bool NamesExistingProfile(const std::optional<QString>& profile, const QString& settingsPath);

// --try's seconds: absent gives the options' seconds; nullopt when given but not a number of
// seconds from 10 to 600.
std::optional<int> TrialSecondsOf(const CommandLine& line, const QString& settingsPath);

// An argument as a message may repeat it: cut after a screen line's worth, so that a huge one
// does not flood the terminal.
QString ArgumentForMessage(const QString& argument);

} // namespace quillon
