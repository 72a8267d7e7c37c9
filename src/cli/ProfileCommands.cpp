/*
 * Carries out one parsed profile command and returns its exit status, output and error text
 * instead of printing them. Import and list branch off early; show, export and check share one
 * path that finds the profile by number and refuses before any of them starts. Comparisons with
 * the machine go through one helper that turns a platform failure into error text. Refusals carry
 * status 2 and no output.
 */
#include "cli/ProfileCommands.h"

#include "cli/LiveComparison.h"
#include "cli/ProfileCatalog.h"
#include "cli/ProfileJson.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "transfer/ProfileTransfer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace quillon {

namespace {

constexpr int kLongestArgumentShown = 60;

CommandResult Refused(const QString& reason)
{
    return {kCommandRefusedStatus, {}, QStringLiteral("Quillon: ") + reason};
}

// Keeps a long argument from swamping the message: 61 characters become the first 60 and an
// ellipsis.
QString Shown(const QString& argument)
{
    return argument.size() <= kLongestArgumentShown
        ? argument
        : argument.left(kLongestArgumentShown) + QStringLiteral("…");
}

// The indented form spans several lines and already ends in a newline, so callers add none.
QByteArray JsonLine(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Lives for a single command. It keeps references to the command and the platform, so both must
// outlast it.
class CommandRun {
public:
    CommandRun(const ProfileCommand& command, Platform& platform, const QString& settingsPath)
        : command_(command), platform_(platform), settingsPath_(settingsPath)
    {
    }

    CommandResult Run()
    {
        // Read before the command is looked at, so unreadable settings refuse an import too.
        const IniFile settings(settingsPath_);
        if (!settings.readError().isEmpty())
            return Refused(settings.readError());
        switch (command_.kind) {
        case ProfileCommandKind::Import:
            return Import();
        case ProfileCommandKind::List:
            return List(settings);
        // These three name a profile and go on to the common lookup below the switch.
        case ProfileCommandKind::Show:
        case ProfileCommandKind::Export:
        case ProfileCommandKind::Check:
            break;
        }
        if (command_.operands.isEmpty())
            return Refused(QStringLiteral("no profile number given"));
        // The same list that --list prints, so a number seen there means the same profile here.
        const QList<ListedProfile> listed = ListProfiles(settings, platform_.adapters());
        const std::optional<ListedProfile> profile =
            FindListedProfile(listed, command_.operands.first());
        if (!profile)
            return Refused(QStringLiteral("no profile \"%1\" (quillon --list shows them)")
                               .arg(Shown(command_.operands.first())));
        // A broken provided file is found by its number but has no contents. Stopping here is what
        // lets the code below, Check and Export dereference file without a test.
        if (!profile->file)
            return Refused(QStringLiteral("profile %1 cannot be read: %2: %3")
                               .arg(profile->number)
                               .arg(profile->source, profile->problem));
        // As -as refuses it: applying would change nothing, but not because it is in effect.
        if (command_.kind == ProfileCommandKind::Check && profile->provided
            && profile->settingId.isEmpty())
            return Refused(QStringLiteral("provided profile %1: %2")
                               .arg(profile->number)
                               .arg(profile->adapterProblem));
        if (command_.kind == ProfileCommandKind::Check)
            return Check(*profile);
        // Show without --json goes on to Export, which returns the file's text.
        if (command_.kind == ProfileCommandKind::Show && command_.json)
            return {0, JsonLine(ProfileJson(*profile)), {}};
        return Export(*profile);
    }

private:
    // The JSON entries and the text lines are gathered in the same pass, and one of them is put
    // out at the end. When a comparison fails, the profile is still listed, with no adapter and
    // not in effect, and the message goes to result.err.
    CommandResult List(const IniFile& settings)
    {
        CommandResult result;
        QJsonArray entries;
        QStringList lines;
        for (const ListedProfile& profile : ListProfiles(settings, platform_.adapters())) {
            // A broken file is not compared and keeps these defaults.
            LiveComparison live;
            if (profile.file)
                live = Compare(profile, result);
            entries.append(ListEntryJson(profile, live));
            lines.append(ListLine(profile, live));
        }
        result.out = command_.json ? JsonLine({{QStringLiteral("profiles"), entries}})
                                   : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        return result;
    }

    // Fields are separated by tabs, as in "3", "Office", "(no adapter)". The last two are
    // optional, so "in effect" is the fourth field for a user's profile and the fifth for a
    // provided one.
    static QString ListLine(const ListedProfile& profile, const LiveComparison& live)
    {
        QString line = QString::number(profile.number) + QLatin1Char('\t');
        if (!profile.file)
            return line + QStringLiteral("(broken) %1: %2").arg(profile.source, profile.problem);
        line += profile.file->profile.name + QLatin1Char('\t')
            + (live.adapterPresent ? live.adapterName : QStringLiteral("(no adapter)"));
        if (profile.provided)
            line += QStringLiteral("\tprovided");
        if (live.matches)
            line += QStringLiteral("\tin effect");
        return line;
    }

    // Needs profile.file to be set. Catching the error here lets List carry on with the next
    // profile; Check has to look at result.err, since the empty comparison returned on failure
    // does not show that anything went wrong.
    LiveComparison Compare(const ListedProfile& profile, CommandResult& result)
    {
        try {
            return CompareWithLiveState(platform_, profile.file->profile, profile.settingId);
        } catch (const PlatformError& error) {
            result.err = QStringLiteral("Quillon: %1").arg(QString::fromStdString(error.what()));
            return {};
        }
    }

    CommandResult Check(const ListedProfile& profile)
    {
        CommandResult result;
        const LiveComparison live = Compare(profile, result);
        // Tested first because the empty comparison left by a failure would otherwise read as an
        // absent adapter with nothing to change, status 0.
        if (!result.err.isEmpty()) {
            result.status = 1;
            return result;
        }
        // Changes "addresses" and "dnsServers" give status 8 and the text "addresses, dnsServers";
        // an empty list gives 0.
        result.status = live.changes.isEmpty() ? 0 : kWouldChangeStatus;
        const QString name = profile.file->profile.name;
        // The absent adapter is tested before the empty list, so that a profile with no adapter
        // here is not reported as in effect.
        if (command_.json)
            result.out = JsonLine(CheckJson(profile, live, result.status));
        else if (!live.adapterPresent)
            result.out = QStringLiteral("profile %1 (%2): its adapter is not here; applying it "
                                        "changes nothing\n")
                             .arg(profile.number)
                             .arg(name)
                             .toUtf8();
        else if (live.changes.isEmpty())
            result.out = QStringLiteral("profile %1 (%2) is in effect on %3: nothing to change\n")
                             .arg(profile.number)
                             .arg(name, live.adapterName)
                             .toUtf8();
        else
            result.out = QStringLiteral("profile %1 (%2) would change on %3: %4\n")
                             .arg(profile.number)
                             .arg(name, live.adapterName, live.changes.join(QStringLiteral(", ")))
                             .toUtf8();
        return result;
    }

    // --export N [FILE], and --show N without --json: the profile file, to FILE or the terminal.
    CommandResult Export(const ListedProfile& profile)
    {
        // The first operand is the profile number and the second the file. Show never takes a
        // file, even when a second operand is given.
        const bool toFile =
            command_.kind == ProfileCommandKind::Export && command_.operands.size() > 1;
        // Deletes itself with its contents on return, so the text has to be read back before then.
        QTemporaryDir scratch;
        const QString path =
            toFile ? command_.operands.at(1) : scratch.filePath(QStringLiteral("profile.ini"));
        try {
            // Both targets go through the same writer, so the terminal gets what a file would
            // hold.
            WriteProfileFile(path, *profile.file);
        } catch (const IniWriteError& error) {
            return {1, {}, QStringLiteral("Quillon: %1").arg(QString::fromStdString(error.what()))};
        }
        CommandResult result;
        if (!toFile) {
            QFile written(path);
            if (written.open(QIODevice::ReadOnly))
                result.out = written.readAll();
        }
        return result;
    }

    // Without a second operand the slot stays empty and is passed on so; outcome.profile then
    // tells where the profile went.
    CommandResult Import()
    {
        if (command_.operands.isEmpty())
            return Refused(QStringLiteral("--import needs the file to read"));
        std::optional<int> slot;
        if (command_.operands.size() > 1) {
            const QString wanted = command_.operands.at(1);
            bool number = false;
            slot = wanted.toInt(&number);
            // The conversion flag comes first because toInt gives 0 for "abc", which would pass as
            // profile 0. Comparing the text refuses "03", and the range test refuses "-1" and
            // kUserProfileCount itself.
            if (!number || QString::number(*slot) != wanted || *slot < 0
                || *slot >= kUserProfileCount)
                return Refused(QStringLiteral("\"%1\" is none of the profiles 0 to %2; nothing "
                                              "imported")
                                   .arg(Shown(wanted))
                                   .arg(kUserProfileCount - 1));
        }
        const ImportOutcome outcome = ImportProfile(settingsPath_, command_.operands.first(), slot,
                                                    platform_.adapters(), nullptr);
        if (!outcome.refusal.isEmpty())
            return Refused(outcome.refusal + QStringLiteral("; nothing imported"));
        CommandResult result;
        result.out = QStringLiteral("imported as profile %1\n").arg(outcome.profile).toUtf8();
        // The profile is stored even without an adapter, so the status stays 0 and this is a note
        // beside the normal output.
        if (!outcome.adapterProblem.isEmpty())
            result.err = QStringLiteral("Quillon: profile %1 has no adapter: %2; choose it in the "
                                        "main window")
                             .arg(outcome.profile)
                             .arg(outcome.adapterProblem);
        return result;
    }

    const ProfileCommand& command_;
    Platform& platform_;
    const QString settingsPath_;
};

} // namespace

CommandResult RunProfileCommand(const ProfileCommand& command, Platform& platform,
                                const QString& settingsPath)
{
    return CommandRun(command, platform, settingsPath).Run();
}

} // namespace quillon
