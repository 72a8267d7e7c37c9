#pragma once

#include "transfer/ProfileFile.h"

#include <QList>
#include <QString>

#include <variant>

namespace quillon {

// Profiles an administrator provides: profile files in a folder of the system's, read-only for
// the user, numbered after the user's six in the order of their file names.
// $QUILLON_PROVIDED_PROFILES when set; else /etc/xdg/Quillon/profiles.d
// (%ProgramData%\Quillon\profiles on Windows).
QString ProvidedProfilesFolder();

struct ProvidedProfile {
    QString path;
    std::variant<ProfileFile, ProfileFileProblem> contents; // a broken one says why
};

// Every *.ini of the folder, broken ones too; none when the folder is not there.
QList<ProvidedProfile> ReadProvidedProfiles();

} // namespace quillon
