/*
 * Runs an activation's before and after scripts with their pauses. The before script starts and
 * the pause follows; for the after script the pause comes first. Neither is waited for, so the
 * pause is the only time the before script is given. Both use the same result row, which is why
 * the first outcome is handed on to RunAfterScript.
 */
#include "engine/Scripts.h"

#include "engine/ActivationProgress.h"
#include "engine/ActivationView.h"
#include "lang/LangText.h"
#include "platform/Shell.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace quillon {

bool IsRelativePath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return false;
    // Guards the at(1) below, which needs two characters. A lone "/" has already been recognised
    // as absolute.
    if (path.size() < 2)
        return true;
    return path.at(1) != QLatin1Char(':') && !path.startsWith(QLatin1String("\\\\"));
}

QString ProgramFolderPath(const QString& relativePath)
{
    return SettingsFolder() + relativePath;
}

void WaitWithMessages(qint64 milliseconds)
{
    if (milliseconds <= 0 || QCoreApplication::closingDown())
        return;
    // A single-shot timer takes an int; a longer pause ends at its largest value (about 24 days).
    const int timeout =
        static_cast<int>(std::min<qint64>(milliseconds, std::numeric_limits<int>::max()));
    // The nested loop keeps the window responsive, so other event handlers can run before this
    // returns; callers must not rely on their shared state standing still.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Without this connection, quitting would leave the nested loop running until the timer fires.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
}

QString WaitingText(int seconds)
{
    return LangText(Text::Wait) + QStringLiteral(": ") + QString::number(seconds)
        + LangText(Text::Seconds);
}

ScriptStart StartScript(Shell& shell, const QString& path)
{
    const QString file = IsRelativePath(path) ? ProgramFolderPath(path) : path;
    const StartOutcome outcome = shell.StartFile(file);
    switch (outcome.failure) {
    case StartOutcome::Failure::None:
        return {StepCode::Done, {}, outcome.ranAs};
    case StartOutcome::Failure::Missing:
        return {StepCode::Failed, LangText(Text::ScriptMissing).arg(file)};
    case StartOutcome::Failure::NotRunnable:
        return {StepCode::Failed,
                outcome.detail.isEmpty()
                    ? LangText(Text::ScriptNotRunnable).arg(file)
                    : LangText(Text::ScriptInterpreterMissing).arg(file, outcome.detail)};
    // Leaves the switch for the general message below, which gives the shell's own detail.
    case StartOutcome::Failure::NotStarted:
        break;
    }
    return {StepCode::Failed, LangText(Text::ScriptNotStarted).arg(file, outcome.detail)};
}

namespace {

// A script that ran as another account says whose: "OK (as alice)".
void ShowScriptStart(ActivationProgress& progress, const ScriptStart& start)
{
    if (start.code == StepCode::Done && !start.ranAs.isEmpty())
        progress.ShowSuccessAs(ResultRow::Script, start.code, start.ranAs);
    else
        progress.ShowResult(ResultRow::Script, start.code, start.reason);
}

} // namespace

ScriptStart RunBeforeScript(ActivationProgress& progress, Shell& shell, const ProfileScript& script)
{
    // Without a script the default outcome is Done, and the pause below still takes place.
    const ScriptStart start =
        script.path.isEmpty() ? ScriptStart{} : StartScript(shell, script.path);
    ShowScriptStart(progress, start);
    // Covers the outcome just shown, which is why RunAfterScript shows it again when it has no
    // script of its own.
    progress.ShowText(ResultRow::Script, WaitingText(script.pauseSeconds));
    // Widened before multiplying, since an int would overflow from 2,147,484 seconds on.
    WaitWithMessages(qint64{script.pauseSeconds} * 1000);
    return start;
}

void RunAfterScript(ActivationProgress& progress, Shell& shell, const ProfileScript& script,
                    const ScriptStart& before)
{
    ScriptStart start = before;
    // Without an after script its pause is skipped too, and the row goes straight back to the
    // first outcome.
    if (!script.path.isEmpty()) {
        progress.ShowText(ResultRow::Script, WaitingText(script.pauseSeconds));
        WaitWithMessages(qint64{script.pauseSeconds} * 1000);
        start = StartScript(shell, script.path);
    }
    ShowScriptStart(progress, start);
}

} // namespace quillon
