#include "platform/linux/LinuxShell.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

namespace quillon {

namespace {

// startDetached runs the program without a shell, reports a failed exec, and leaves no zombie.
bool openWithDesktop(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return QProcess::startDetached(opener, {target});
}

bool isExecutableFile(const QFileInfo& file)
{
    return file.isFile()
        && ::access(QFile::encodeName(file.absoluteFilePath()).constData(), X_OK) == 0;
}

// The kernel reads at most this much of a "#!" line.
constexpr qint64 kLongestInterpreterLine = 256;
const QString kShell = QStringLiteral("/bin/sh");

struct Command {
    QString program;
    QStringList arguments;
};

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

StartOutcome Started(const Command& command, const QString& folder)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(folder);
    if (process.startDetached())
        return {};
    return {StartOutcome::Failure::NotStarted, process.errorString()};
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
