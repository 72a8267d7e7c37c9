/*
 * Prepares a settings file from which an administrator's profile can be activated. Prepare finds
 * the profile by its number, then the adapter it is meant for, and only then copies the user's
 * settings into a temporary folder and stores the profile in the copy. A failure on the way
 * returns null with the reason in problem. The returned object owns the folder, so it has to
 * outlive the activation that reads path().
 */
#include "transfer/ProvidedActivation.h"

#include "files/FileReplacement.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "transfer/AdapterMatch.h"
#include "transfer/ProfileTransfer.h"
#include "transfer/ProvidedProfiles.h"

#include <QDir>

namespace quillon {

bool ProvidedProfileSettings::NamesProvidedProfile(const QString& number)
{
    bool ok = false;
    const int value = number.toInt(&ok);
    // Comparing the number written back rejects other spellings of it: "07" parses to 7, but "7"
    // is not "07". With two files in the folder, "6" and "7" pass and "8" does not, as 8 - 6 is
    // not below 2.
    return ok && value >= kUserProfileCount && QString::number(value) == number
        && value - kUserProfileCount < ReadProvidedProfiles().size();
}

std::unique_ptr<ProvidedProfileSettings>
ProvidedProfileSettings::Prepare(const QString& settingsPath, const QString& number,
                                 AdapterConfigService& adapters, QString& problem)
{
    const QList<ProvidedProfile> provided = ReadProvidedProfiles();
    const qsizetype index = number.toInt() - kUserProfileCount;
    // NamesProvidedProfile reads the folder again, and its content may change between the two
    // reads, so the index is also held against the list used below. Text that is no number gives
    // index -6, which the first test stops before at() is reached.
    if (!NamesProvidedProfile(number) || index >= provided.size()) {
        problem = QStringLiteral("no provided profile %1 in %2")
                      .arg(number, QDir::toNativeSeparators(ProvidedProfilesFolder()));
        return nullptr;
    }
    const ProvidedProfile& chosen = provided.at(index);
    if (const auto* broken = std::get_if<ProfileFileProblem>(&chosen.contents)) {
        problem = QStringLiteral("%1:%2: %3")
                      .arg(QDir::toNativeSeparators(chosen.path))
                      .arg(broken->line)
                      .arg(broken->reason);
        return nullptr;
    }
    const ProfileFile& file = std::get<ProfileFile>(chosen.contents);
    QList<DiscoveredAdapter> present;
    try {
        present = QueryAdapters(adapters);
    } catch (const PlatformError& error) {
        problem = QString::fromStdString(error.what());
        return nullptr;
    }
    const std::optional<qsizetype> adapter = MatchingAdapter(present, adapters, file.adapter);
    // Unlike an import, an activation cannot do without an adapter, and nobody is asked to pick
    // one.
    if (!adapter) {
        problem = QStringLiteral("no adapter here has the MAC address \"%1\" or the name \"%2\" "
                                 "that provided profile %3 names")
                      .arg(file.adapter.macAddress, file.adapter.name, number);
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach, hence the plain new.
    std::unique_ptr<ProvidedProfileSettings> settings(new ProvidedProfileSettings);
    QByteArray userSettings;
    if (const FileOutcome read = ReadOwnFile(settingsPath, userSettings); !read.ok()) {
        problem = read.reason;
        return nullptr;
    }
    // The user's settings go in first, so the options in them hold for this activation too; the
    // profile is then added as a section of the copy.
    if (!settings->folder_.isValid() || !ReplaceOwnFile(settings->path(), userSettings).ok()) {
        problem = QStringLiteral("no room for a private copy of settings.ini");
        return nullptr;
    }
    try {
        IniFile copy(settings->path());
        IniBatch batch(copy);
        // The adapter's entry is looked up in the copy, because the stored profile refers to it
        // there.
        StoreProfileFile(copy, number, file, StoredEntryFor(copy, present.at(*adapter)));
        batch.commit();
    } catch (const IniWriteError& error) {
        problem = QString::fromStdString(error.what());
        return nullptr;
    }
    return settings;
}

QString ProvidedProfileSettings::path() const
{
    return folder_.filePath(QStringLiteral("settings.ini"));
}

} // namespace quillon
