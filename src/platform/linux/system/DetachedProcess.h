#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace quillon {

// An account a started program runs as instead of ours: its ids and groups, and what its
// environment says about it (HOME, USER, LOGNAME).
struct SpawnAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    QByteArray name;
    QByteArray home;
};

// That account from the password and group databases; nullopt when it has no entry.
std::optional<SpawnAccount> AccountOf(uid_t uid);

struct SpawnOptions {
    QString folder; // the working folder; "" keeps ours
    std::optional<SpawnAccount> account; // nullopt: as we run
};

// Starts a program straight from its argv (no shell) in a session of its own, with its standard
// streams on /dev/null, so that it outlives this process like a service would. Returns its pid,
// or nullopt when it could not be started (the program is missing or not executable, the folder
// cannot be entered, or the account cannot be taken on: then nothing runs at all).
std::optional<pid_t> SpawnDetached(const QString& program, const QStringList& arguments,
                                   const SpawnOptions& options = {});

} // namespace quillon
