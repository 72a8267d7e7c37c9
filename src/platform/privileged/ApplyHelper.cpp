#include "platform/privileged/ApplyHelper.h"

#include "platform/CompanionProgram.h"
#include "platform/PlatformError.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <chrono>

namespace quillon {

namespace {

const QString kHelperName = QStringLiteral("quillon-apply-helper");
// Taken from the system folder only, never from a PATH someone else may have set.
const QString kPkexec = QStringLiteral("/usr/bin/pkexec");

// pkexec's own exit statuses.
constexpr int DismissedStatus = 126;
constexpr int NotAuthorizedStatus = 127;

// How long a session's helper may take to end once its input is closed.
constexpr std::chrono::seconds EndBound{10};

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

// Runs until the process writes or ends, or the bound passes, keeping windows alive meanwhile.
// False when the bound passed first.
bool WaitForOutput(QProcess& process, std::chrono::milliseconds bound)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(bound);
    loop.exec();
    return !timedOut;
}

// Why the helper ended before it answered: pkexec's refusal, the helper's own words.
PlatformError EndedWithoutAnswer(QProcess& helper)
{
    const QString why = Reason(helper.readAllStandardError());
    if (helper.exitStatus() != QProcess::NormalExit)
        return PlatformError("quillon-apply-helper ended abnormally");
    switch (helper.exitCode()) {
    case DismissedStatus:
        return PlatformError("the authorization was cancelled");
    case NotAuthorizedStatus:
        if (!TextAgent::HasDesktop() && NoAgentToAsk(why))
            return PlatformError(("not authorized to change the network settings: there is no "
                                  "terminal to ask for the password on (run it on a terminal or "
                                  "in a desktop session; pkexec: "
                                  + why + u')')
                                     .toStdString());
        return PlatformError(("not authorized to change the network settings"
                              + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'))
                                 .toStdString());
    default:
        return PlatformError(("quillon-apply-helper failed"
                              + (why.isEmpty() ? QString() : QStringLiteral(": ") + why))
                                 .toStdString());
    }
}

// The helper's reply to the request just written; throws when it ends or falls silent first.
ApplyReply AwaitReply(QProcess& helper)
{
    QByteArray output;
    const auto deadline = std::chrono::steady_clock::now() + ApplyHelper::AnswerBound;
    for (;;) {
        // Asked first: what an ended helper wrote is all read by then.
        const bool ended = helper.state() == QProcess::NotRunning;
        output += helper.readAllStandardOutput();
        const DecodedApplyReply decoded = DecodeApplyReply(output);
        if (decoded.reply)
            return *decoded.reply;
        if (decoded.length > 0)
            throw PlatformError(
                "quillon-apply-helper answered something that is not a result code");
        if (ended)
            throw EndedWithoutAnswer(helper);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero() || !WaitForOutput(helper, left)) {
            helper.kill();
            helper.waitForFinished(1000);
            throw PlatformError(QStringLiteral("no answer from the authorization within %1 s")
                                    .arg(ApplyHelper::AnswerBound.count())
                                    .toStdString());
        }
    }
}

// Closes the helper's input, so that it ends after its last request, and waits for it.
void LetEnd(QProcess& helper)
{
    helper.closeWriteChannel();
    if (!helper.waitForFinished(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(EndBound).count()))) {
        helper.kill();
        helper.waitForFinished(1000);
    }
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

class ApplyHelper::Session : public ChangeSession {
public:
    explicit Session(const ApplyHelper& helper) : helper_(helper) { ++helper_.sessions_; }
    ~Session() override { helper_.EndSession(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    const ApplyHelper& helper_;
};

ApplyHelper::~ApplyHelper()
{
    if (sessionHelper_)
        LetEnd(*sessionHelper_);
}

std::unique_ptr<ChangeSession> ApplyHelper::OpenSession() const
{
    return std::make_unique<Session>(*this);
}

void ApplyHelper::EndSession() const
{
    if (--sessions_ > 0)
        return;
    if (sessionHelper_)
        LetEnd(*sessionHelper_);
    sessionHelper_.reset();
    sessionRefusal_.clear();
}

std::unique_ptr<QProcess> ApplyHelper::Start() const
{
    if (helperPath_.isEmpty())
        throw PlatformError("quillon-apply-helper is not installed");
    textAgent_.Serve();
    auto helper = std::make_unique<QProcess>();
    helper->start(kPkexec, {helperPath_});
    if (!helper->waitForStarted())
        throw PlatformError("pkexec could not be started: " + helper->errorString().toStdString());
    return helper;
}

std::vector<ResultCode> ApplyHelper::Run(const ApplyRequest& request) const
{
    if (!sessionRefusal_.isEmpty())
        throw PlatformError(sessionRefusal_.toStdString());
    std::unique_ptr<QProcess> single;
    if (sessions_ == 0)
        single = Start();
    else if (!sessionHelper_)
        sessionHelper_ = Start();
    QProcess& helper = single ? *single : *sessionHelper_;
    helper.write(EncodeApplyRequest(request));
    if (single)
        helper.closeWriteChannel();
    ApplyReply reply;
    try {
        reply = AwaitReply(helper);
    } catch (const PlatformError& error) {
        // Whatever ended this helper ends the session's: nobody is asked again for it.
        if (!single) {
            sessionRefusal_ = QString::fromLocal8Bit(error.what());
            sessionHelper_.reset();
        }
        throw;
    }
    if (single)
        LetEnd(*single);
    switch (reply.status) {
    case ApplyStatus::Refused:
        return reply.codes;
    case ApplyStatus::Malformed:
        throw PlatformError(("quillon-apply-helper refused the request: " + reply.why).toStdString());
    case ApplyStatus::ServiceFailed:
        throw PlatformError(reply.why.isEmpty() ? "quillon-apply-helper failed"
                                                : reply.why.toStdString());
    case ApplyStatus::Applied:
        break;
    }
    if (reply.codes.size() != request.steps.size())
        throw PlatformError("quillon-apply-helper did not answer every step");
    return reply.codes;
}

} // namespace quillon
