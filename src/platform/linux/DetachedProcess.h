#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace quillon {

// Starts a program straight from its argv (no shell) in a session of its own, with its standard
// streams on /dev/null, so that it outlives this process like a service would. Returns its pid,
// or nullopt when it could not be started (the program is missing or not executable).
std::optional<pid_t> SpawnDetached(const QString& program, const QStringList& arguments);

} // namespace quillon
