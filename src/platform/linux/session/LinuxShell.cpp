#include "platform/linux/session/LinuxShell.h"

#include "platform/linux/session/LinuxAccounts.h"
#include "platform/linux/system/DetachedProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

namespace quillon {

namespace {

struct Command {
    QString program;
    QStringList arguments;
};

// Scripts are the user's own code, and pages the user's to see: a program restarted under the
// stored account (as root) starts them as the user who restarted it, or not at all when that
// account cannot be taken on. Either way without a shell, with a failed exec reported and no
// zombie left.
StartOutcome Started(const Command& command, const QString& folder)
{
    if (const std::optional<uid_t> user = RestartedFor()) {
        const std::optional<SpawnAccount> account = AccountOf(*user);
        if (account && SpawnDetached(command.program, command.arguments, {folder, account}))
            return {StartOutcome::Failure::None, {}, QString::fromLocal8Bit(account->name)};
        return {StartOutcome::Failure::NotStarted,
                QStringLiteral("it cannot be run as the user with id %1").arg(*user)};
    }
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(folder);
    if (process.startDetached())
        return {};
    return {StartOutcome::Failure::NotStarted, process.errorString()};
}

bool openWithDesktop(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return static_cast<bool>(Started({opener, {target}}, {}));
}

bool isExecutableFile(const QFileInfo& file)
{
    return file.isFile()
        && ::access(QFile::encodeName(file.absoluteFilePath()).constData(), X_OK) == 0;
}

// The kernel reads at most this much of a "#!" line.
constexpr qint64 kLongestInterpreterLine = 256;
const QString kShell = QStringLiteral("/bin/sh");

// The interpreter and its one optional argument, as the kernel splits a "#!" line.
Command InterpreterOf(const QByteArray& head, const QString& script)
{
    const QByteArray firstLine = head.left(head.indexOf('\n')); // all of it without a break
    const QString text = QString::fromLocal8Bit(firstLine.mid(2)).trimmed();
    const qsizetype blank = text.indexOf(QRegularExpression(QStringLiteral("[ \t]")));
    Command command{blank < 0 ? text : text.left(blank), {}};
    if (blank >= 0)
        command.arguments.append(text.mid(blank).trimmed());
    command.arguments.append(script);
    return command;
}

} // namespace

StartOutcome LinuxShell::StartFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return {StartOutcome::Failure::Missing, {}};
    // An absolute path never starts with "-", so no program can take it for an option.
    const QString absolute = file.absoluteFilePath();
    QFile script(absolute);
    if (!script.open(QIODevice::ReadOnly))
        return {StartOutcome::Failure::NotStarted, script.errorString()};
    const QByteArray head = script.read(kLongestInterpreterLine);
    const bool interpreterLine = head.startsWith("#!");
    if (isExecutableFile(file)) {
        const bool program = interpreterLine
            || head.startsWith("\x7f"
                               "ELF");
        return Started(program ? Command{absolute, {}} : Command{kShell, {absolute}},
                       file.absolutePath());
    }
    if (interpreterLine) {
        const Command command = InterpreterOf(head, absolute);
        if (!command.program.startsWith(QLatin1Char('/'))
            || !isExecutableFile(QFileInfo(command.program)))
            return {StartOutcome::Failure::NotRunnable, command.program};
        return Started(command, file.absolutePath());
    }
    if (file.fileName().endsWith(QLatin1String(".sh")))
        return Started({kShell, {absolute}}, file.absolutePath());
    return {StartOutcome::Failure::NotRunnable, {}};
}

bool LinuxShell::OpenAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    return openWithDesktop(address);
}

} // namespace quillon
