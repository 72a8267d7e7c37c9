#pragma once

#include "transfer/ProfileFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillon {

class AdapterConfigService;
class IniFile;

// One profile as the machine-readable command line lists it: one of the user's six, or one an
// administrator provides (numbered from 6 on, in file name order).
struct ListedProfile {
    int number = 0;
    bool provided = false;
    QString source; // the provided profile's file
    std::optional<ProfileFile> file; // nothing for a broken provided file
    QString problem; // what is wrong with it
    QString settingId; // the adapter it applies to here; "" for none
    QString adapterProblem; // why a provided profile has none here
};

// The user's profiles (the sections of settings.ini named by a number), then the provided
// ones, except where a stored section has their number. Adapters are
// asked for only when a provided profile needs matching; a failure leaves those without one.
QList<ListedProfile> ListProfiles(const IniFile& settings, AdapterConfigService& adapters);

// The profile a command-line argument names: exact decimal text of a listed number.
std::optional<ListedProfile> FindListedProfile(const QList<ListedProfile>& profiles,
                                               const QString& argument);

} // namespace quillon
