/*
 * Builds the numbered list of profiles that the command line shows and selects from. Stored
 * sections come first in numeric order, then provided files, numbered by their position from
 * kUserProfileCount up. Each readable entry is tied to an adapter identifier, and a provided one
 * without a match carries the reason instead. Looking up an argument is a search in that finished
 * list, so it finds the numbers a listing shows.
 */
#include "cli/ProfileCatalog.h"

#include "engine/AdapterDiscovery.h"
#include "platform/AdapterConfig.h"
#include "platform/PlatformError.h"
#include "settings/AdapterEntry.h"
#include "settings/IniFile.h"
#include "transfer/AdapterMatch.h"
#include "transfer/ProfileTransfer.h"
#include "transfer/ProvidedProfiles.h"

#include <QDir>

#include <algorithm>

namespace quillon {

namespace {

// A failed query becomes text in problem and an empty list, so the listing goes on without
// adapters. On success problem is left untouched, which is how the caller tells a failure from a
// machine with no adapters.
QList<DiscoveredAdapter> PresentAdapters(AdapterConfigService& adapters, QString& problem)
{
    try {
        return QueryAdapters(adapters);
    } catch (const PlatformError& error) {
        problem = QString::fromStdString(error.what());
        return {};
    }
}

// The user's six, and any other section of settings.ini named by a number, as -as takes it.
QList<int> StoredProfileNumbers(const IniFile& settings)
{
    QList<int> numbers;
    for (int number = 0; number < kUserProfileCount; ++number) {
        if (settings.sectionExists(QString::number(number)))
            numbers.append(number);
    }
    for (const QString& section : settings.sectionNames()) {
        bool ok = false;
        const int number = section.toInt(&ok);
        // Converting the number back to text admits just the plain spelling: "07" parses as 7 but
        // prints as "7", so that section is passed over. The lower bound leaves out negative
        // numbers and those the first loop has handled.
        if (ok && number >= kUserProfileCount && QString::number(number) == section
            && !numbers.contains(number))
            numbers.append(number);
    }
    // Section names need not come in numeric order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

QList<ListedProfile> ListProfiles(const IniFile& settings, AdapterConfigService& adapters)
{
    QList<ListedProfile> listed;
    const QList<int> stored = StoredProfileNumbers(settings);
    for (const int number : stored) {
        const QString section = QString::number(number);
        ListedProfile entry;
        entry.number = number;
        // The result is dereferenced on the next line without a test, so ProfileFileOf has to
        // yield a profile for a section known to exist.
        entry.file = ProfileFileOf(settings, section, adapters);
        entry.settingId = ReadProfileAdapter(settings, entry.file->profile).settingId;
        listed.append(entry);
    }
    const QList<ProvidedProfile> provided = ReadProvidedProfiles();
    QString queryProblem;
    // One query serves all provided files.
    const QList<DiscoveredAdapter> present =
        provided.isEmpty() ? QList<DiscoveredAdapter>() : PresentAdapters(adapters, queryProblem);
    int number = kUserProfileCount;
    for (const ProvidedProfile& file : provided) {
        ListedProfile entry;
        // The number is used up before the test below, so a hidden file still occupies its place:
        // with three provided files and a stored section 7, the files get 6, 7 and 8, and the one
        // at 7 is left out. Counting after the test would shift the later ones.
        entry.number = number++;
        // A stored section of that number is what -as applies; the provided one stays hidden.
        if (stored.contains(entry.number))
            continue;
        entry.provided = true;
        entry.source = QDir::toNativeSeparators(file.path);
        if (const auto* problem = std::get_if<ProfileFileProblem>(&file.contents)) {
            entry.problem = problem->line
                ? QStringLiteral("line %1: %2").arg(problem->line).arg(problem->reason)
                : problem->reason;
        } else {
            entry.file = std::get<ProfileFile>(file.contents);
            // The match is an index into present. After a failed query that list is empty, so the
            // query's own error is given in preference to the message that no adapter fits.
            if (const auto match = MatchingAdapter(present, adapters, entry.file->adapter))
                entry.settingId = present.at(*match).entry.settingId;
            else
                entry.adapterProblem = !queryProblem.isEmpty()
                    ? queryProblem
                    : QStringLiteral("no adapter here has the MAC address \"%1\" or the name "
                                     "\"%2\"")
                          .arg(entry.file->adapter.macAddress, entry.file->adapter.name);
        }
        listed.append(entry);
    }
    return listed;
}

std::optional<ListedProfile> FindListedProfile(const QList<ListedProfile>& profiles,
                                               const QString& argument)
{
    // Text is compared, not value, so "06" does not find profile 6. The result is a copy and
    // outlives the list.
    for (const ListedProfile& profile : profiles) {
        if (QString::number(profile.number) == argument)
            return profile;
    }
    return std::nullopt;
}

} // namespace quillon
