#pragma once

#include "engine/NetworkCheck.h"
#include "settings/Profile.h"
#include "transfer/ProfileFileCheck.h"

#include <QString>

#include <variant>

namespace quillon {

class AdapterConfigService;
class IniFile;

// An adapter as another machine can recognise it: not by its place in a table of this one.
struct PortableAdapter {
    QString name; // the connection name
    QString macAddress;
};

// One profile as a file of its own carries it (an export, or a profile an administrator
// provides): the whole profile and its adapter, nothing of the machine it came from.
struct ProfileFile {
    Profile profile; // deviceId unused
    ProfileNetworkCheck networkCheck;
    PortableAdapter adapter;
};

// The stored profile `section` of settings.ini as a file carries it.
ProfileFile ProfileFileOf(const IniFile& settings, const QString& section,
                          const AdapterConfigService& adapters);

// Writes the file in one replacement, with comments that explain every key; throws
// IniWriteError when it cannot.
void WriteProfileFile(const QString& path, const ProfileFile& file);

// The file checked as a whole (CheckProfileFile) and read; nothing of it when it does not pass.
std::variant<ProfileFile, ProfileFileProblem> ReadProfileFile(const QString& path);

// Replaces profile `section` of settings.ini by the file's profile, applied to the adapter
// entry deviceId ("-1": none), in one replacement of settings.ini; throws IniWriteError.
void StoreProfileFile(IniFile& settings, const QString& section, const ProfileFile& file,
                      const QString& deviceId);

} // namespace quillon
