/*
 * Sends an encoded request to the helper started through pkexec and turns what comes back into
 * result codes or a PlatformError. Run writes the request to the process's standard input, closes
 * it, waits in a local event loop and then reads the exit status with the two output streams.
 * Standard output carries the codes, standard error the words for a failure message. The statuses
 * of pkexec and of the helper share one switch. The text agent is served before pkexec starts,
 * because pkexec may need it to ask for the password.
 */
#include "platform/privileged/ApplyHelper.h"

#include "platform/CompanionProgram.h"
#include "platform/PlatformError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace quillon {

namespace {

const QString kHelperName = QStringLiteral("quillon-apply-helper");
// Taken from the system folder only, never from a PATH someone else may have set.
const QString kPkexec = QStringLiteral("/usr/bin/pkexec");

// pkexec's own exit statuses.
constexpr int DismissedStatus = 126;
constexpr int NotAuthorizedStatus = 127;
// The helper's.
constexpr int RefusedValueStatus = 1;
constexpr int ServiceFailedStatus = 3;

// A folder can carry the execute permission too, so isFile keeps it from passing as a program.
bool IsExecutable(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// pkexec's words when nobody could be asked (no agent of the session, no terminal for its own).
bool NoAgentToAsk(const QString& why)
{
    return why.contains(QLatin1String("authentication agent"));
}

// Why pkexec or the helper failed: the helper's own line when it gave one (Qt may have warned
// before it), else pkexec's first line.
QString Reason(const QByteArray& text)
{
    // A line "quillon-apply-helper: no such link" gives "no such link", even when other lines come
    // before it.
    const QString prefix = kHelperName + QStringLiteral(": ");
    const QStringList lines = QString::fromLocal8Bit(text).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return lines.isEmpty() ? QString() : lines.front().trimmed();
}

// One decimal code a line: "0\n5\n" gives {0, 5}; the empty piece that split leaves after the last
// newline is skipped.
std::vector<ResultCode> ParseCodes(const QByteArray& output)
{
    std::vector<ResultCode> codes;
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        // toUInt returns 0 for text it cannot read, and 0 is a readable code as well, so ok tells
        // the two apart.
        bool ok = false;
        const uint code = line.toUInt(&ok);
        if (!ok)
            throw PlatformError(
                "quillon-apply-helper answered something that is not a result code");
        codes.push_back(code);
    }
    return codes;
}

// Runs until the process ends or the bound passes, keeping windows alive meanwhile.
bool WaitForEnd(QProcess& process, std::chrono::milliseconds bound)
{
    // finished is not emitted again for a process that has already ended, so the loop below would
    // run until the timer.
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(bound);
    loop.exec();
    // The state decides, not which of the signals quit the loop.
    return process.state() == QProcess::NotRunning;
}

} // namespace

QString ApplyHelper::Find()
{
    return FindCompanionProgram(kHelperName);
}

bool ApplyHelper::Available()
{
    return IsExecutable(kPkexec) && !Find().isEmpty();
}

ApplyHelper::ApplyHelper(QString helperPath) : helperPath_(std::move(helperPath))
{
}

void ApplyHelper::ServeTextAgent() const
{
    textAgent_.Serve();
}

std::vector<ResultCode> ApplyHelper::Run(const ApplyRequest& request) const
{
    // Find gives an empty path when there is no helper; the constructor accepts it and the failure
    // shows here.
    if (helperPath_.isEmpty())
        throw PlatformError("quillon-apply-helper is not installed");
    textAgent_.Serve();

    QProcess helper;
    helper.start(kPkexec, {helperPath_});
    if (!helper.waitForStarted())
        throw PlatformError("pkexec could not be started: " + helper.errorString().toStdString());
    helper.write(EncodeApplyRequest(request));
    // Ends the helper's input. QProcess closes the channel once the bytes just written have gone
    // out, which can happen while WaitForEnd runs its loop.
    helper.closeWriteChannel();
    const bool ended = WaitForEnd(helper, AnswerBound);
    if (!ended) {
        helper.kill();
        helper.waitForFinished(1000);
        throw PlatformError(QStringLiteral("no answer from the authorization within %1 s")
                                .arg(AnswerBound.count())
                                .toStdString());
    }
    const QString why = Reason(helper.readAllStandardError());
    // exitCode has a meaning only after a normal exit, so this check stands before the switch.
    if (helper.exitStatus() != QProcess::NormalExit)
        throw PlatformError("quillon-apply-helper ended abnormally");
    switch (helper.exitCode()) {
    case 0:
        break;
    case RefusedValueStatus:
        // These codes come back without the count check made after status 0, so a caller must
        // compare their number with its steps itself.
        return ParseCodes(helper.readAllStandardOutput());
    case ServiceFailedStatus:
        throw PlatformError(why.isEmpty() ? "quillon-apply-helper failed" : why.toStdString());
    case DismissedStatus:
        throw PlatformError("the authorization was cancelled");
    case NotAuthorizedStatus:
        if (!TextAgent::HasDesktop() && NoAgentToAsk(why))
            throw PlatformError(("not authorized to change the network settings: there is no "
                                 "terminal to ask for the password on (run it on a terminal or "
                                 "in a desktop session; pkexec: "
                                 + why + u')')
                                    .toStdString());
        throw PlatformError(("not authorized to change the network settings"
                             + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'))
                                .toStdString());
    default:
        throw PlatformError(("quillon-apply-helper failed"
                             + (why.isEmpty() ? QString() : QStringLiteral(": ") + why))
                                .toStdString());
    }
    std::vector<ResultCode> codes = ParseCodes(helper.readAllStandardOutput());
    if (codes.size() != request.steps.size())
        throw PlatformError("quillon-apply-helper did not answer every step");
    return codes;
}

} // namespace quillon
