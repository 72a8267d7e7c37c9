/*
 * Moves one profile between settings.ini and a file of its own. ExportProfile reads the settings
 * and writes the file. ImportProfile goes the other way and touches settings.ini last: it first
 * settles whether the file is sound, which profile it goes to and which adapter it applies to. A
 * missing adapter is no refusal; the profile is then stored without one and the outcome says why.
 * Write errors arrive as exceptions and leave as text.
 */
#include "transfer/ProfileTransfer.h"

#include "platform/AdapterConfig.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "transfer/AdapterMatch.h"
#include "transfer/ProfileFile.h"

#include <QDir>

namespace quillon {

namespace {

// Stored as the profile's adapter when none matched and none was picked.
const QString kNoAdapter = QStringLiteral("-1");

// One key beyond these two makes the profile count as used, whatever its value. A section without
// keys passes, since the loop finds nothing to object to.
bool HoldsOnlyFirstStartKeys(const IniFile& settings, const QString& section)
{
    for (const QString& key : settings.sectionKeys(section)) {
        if (key.compare(QLatin1String("name"), Qt::CaseInsensitive) != 0
            && key.compare(QLatin1String("ShowInTray"), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QString Described(const PortableAdapter& adapter)
{
    if (adapter.name.isEmpty() && adapter.macAddress.isEmpty())
        return QStringLiteral("the file names no adapter");
    return QStringLiteral("no adapter here has the MAC address \"%1\" or the name \"%2\"")
        .arg(adapter.macAddress, adapter.name);
}

} // namespace

std::optional<int> FirstEmptyProfile(const IniFile& settings)
{
    for (int number = 0; number < kUserProfileCount; ++number) {
        if (HoldsOnlyFirstStartKeys(settings, QString::number(number)))
            return number;
    }
    return std::nullopt;
}

QString ExportProfile(const QString& settingsPath, const QString& section, const QString& file,
                      const AdapterConfigService& adapters)
{
    const IniFile settings(settingsPath);
    if (!settings.readError().isEmpty())
        return settings.readError();
    // Checked before the file is written, so a mistyped section leaves no export behind.
    if (!settings.sectionExists(section))
        return QStringLiteral("no profile \"%1\" in %2")
            .arg(section, QDir::toNativeSeparators(settingsPath));
    try {
        WriteProfileFile(file, ProfileFileOf(settings, section, adapters));
    } catch (const IniWriteError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

ImportOutcome ImportProfile(const QString& settingsPath, const QString& file,
                            std::optional<int> profile, AdapterConfigService& adapters,
                            const AdapterQuestion& ask)
{
    ImportOutcome outcome;
    const auto read = ReadProfileFile(file);
    if (const auto* problem = std::get_if<ProfileFileProblem>(&read)) {
        const QString where = QDir::toNativeSeparators(file)
            + (problem->line ? QStringLiteral(":%1").arg(problem->line) : QString());
        outcome.refusal = where + QStringLiteral(": ") + problem->reason;
        return outcome;
    }
    const ProfileFile& contents = std::get<ProfileFile>(read);
    IniFile settings(settingsPath);
    if (!settings.readError().isEmpty()) {
        outcome.refusal = settings.readError();
        return outcome;
    }
    // A number the caller gives is taken as it is, so that profile is replaced even when it is in
    // use.
    if (!profile)
        profile = FirstEmptyProfile(settings);
    if (!profile) {
        outcome.refusal = QStringLiteral("all six profiles are in use; name the one to replace");
        return outcome;
    }
    QList<DiscoveredAdapter> present;
    try {
        present = QueryAdapters(adapters);
    } catch (const PlatformError& error) {
        // The import goes on: the list stays empty, so the user is not asked, and the profile is
        // stored with kNoAdapter.
        outcome.adapterProblem = QString::fromStdString(error.what());
    }
    std::optional<qsizetype> chosen = MatchingAdapter(present, adapters, contents.adapter);
    // The answer is used as an index into this same list, so ask must return a position in it, or
    // nothing.
    if (!chosen && !present.isEmpty() && ask)
        chosen = ask(present);
    // A failed query has already left its reason in adapterProblem; the text about no match must
    // not replace it.
    if (chosen)
        outcome.adapterName = adapters.ConnectionName(present.at(*chosen).entry.settingId);
    else if (outcome.adapterProblem.isEmpty())
        outcome.adapterProblem = Described(contents.adapter);
    try {
        // The batch is opened before the adapter's entry is looked up and the profile stored, and
        // committed after both, so they reach settings.ini together.
        IniBatch batch(settings);
        const QString deviceId =
            chosen ? StoredEntryFor(settings, present.at(*chosen)) : kNoAdapter;
        StoreProfileFile(settings, QString::number(*profile), contents, deviceId);
        batch.commit();
    } catch (const IniWriteError& error) {
        outcome.refusal = QString::fromStdString(error.what());
        return outcome;
    }
    // Set only after the commit: a refused import keeps the -1 it began with.
    outcome.profile = *profile;
    return outcome;
}

} // namespace quillon
