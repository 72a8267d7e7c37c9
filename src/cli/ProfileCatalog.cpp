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

namespace quillon {

namespace {

QList<AdapterSnapshot> PresentAdapters(AdapterConfigService& adapters)
{
    try {
        return QueryAdapters(adapters);
    } catch (const PlatformError&) {
        return {};
    }
}

} // namespace

QList<ListedProfile> ListProfiles(const IniFile& settings, AdapterConfigService& adapters)
{
    QList<ListedProfile> listed;
    for (int number = 0; number < kUserProfileCount; ++number) {
        const QString section = QString::number(number);
        if (!settings.sectionExists(section))
            continue;
        ListedProfile entry;
        entry.number = number;
        entry.file = ProfileFileOf(settings, section, adapters);
        entry.settingId = ReadProfileAdapter(settings, entry.file->profile).settingId;
        listed.append(entry);
    }
    const QList<ProvidedProfile> provided = ReadProvidedProfiles();
    const QList<AdapterSnapshot> present =
        provided.isEmpty() ? QList<AdapterSnapshot>() : PresentAdapters(adapters);
    int number = kUserProfileCount;
    for (const ProvidedProfile& file : provided) {
        ListedProfile entry;
        entry.number = number++;
        entry.provided = true;
        entry.source = QDir::toNativeSeparators(file.path);
        if (const auto* problem = std::get_if<ProfileFileProblem>(&file.contents)) {
            entry.problem = problem->line
                ? QStringLiteral("line %1: %2").arg(problem->line).arg(problem->reason)
                : problem->reason;
        } else {
            entry.file = std::get<ProfileFile>(file.contents);
            if (const auto match = MatchingAdapter(present, adapters, entry.file->adapter))
                entry.settingId = present.at(*match)[SnapSettingID];
        }
        listed.append(entry);
    }
    return listed;
}

std::optional<ListedProfile> FindListedProfile(const QList<ListedProfile>& profiles,
                                               const QString& argument)
{
    for (const ListedProfile& profile : profiles) {
        if (QString::number(profile.number) == argument)
            return profile;
    }
    return std::nullopt;
}

} // namespace quillon
