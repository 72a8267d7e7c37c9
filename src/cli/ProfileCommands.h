#pragma once

#include "cli/ProfileCommand.h"

#include <QByteArray>
#include <QString>

namespace quillon {

class Platform;

// Exit statuses of these commands beside 0 (done, or nothing to change) and 1 (a file could
// not be written).
constexpr int kCommandRefusedStatus = 2; // nothing done: no such profile, a bad file, bad use
constexpr int kWouldChangeStatus = 8; // -as N --check: applying N would change something

struct CommandResult {
    int status = 0;
    QByteArray out; // UTF-8
    QString err; // lines for standard error
};

// Runs one command against settings.ini and the machine; changes only what --import stores.
CommandResult RunProfileCommand(const ProfileCommand& command, Platform& platform,
                                const QString& settingsPath);

} // namespace quillon
