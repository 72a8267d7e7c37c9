#pragma once

#include "engine/StartMode.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// What the first two command-line arguments ask for; later ones are not looked at.
struct CommandLine {
    StartMode mode = StartMode::Normal;
    std::optional<QString> profile; // the second argument, as typed
};

// arguments as QCoreApplication::arguments() gives them, the program first.
CommandLine ReadCommandLine(const QStringList& arguments);

bool IsActivationMode(StartMode mode);

// The profile to activate: the second argument reads as an integer and settings.ini has a
// section of exactly that name ("02" does not name section "2").
bool NamesExistingProfile(const std::optional<QString>& profile, const QString& settingsPath);

} // namespace quillon
