#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillon {

// The commands that read or move profiles without applying one, and -as N --check.
enum class ProfileCommandKind { Export, Import, List, Show, Check };

struct ProfileCommand {
    ProfileCommandKind kind;
    QStringList operands; // after the command's own flag, without --json and --check
    bool json = false;
};

// arguments as main() gets them, the program first. Nothing for any other start.
std::optional<ProfileCommand> ReadProfileCommand(const QStringList& arguments);

} // namespace quillon
