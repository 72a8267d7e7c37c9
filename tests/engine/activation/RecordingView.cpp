/*
 * Writes each event of an activation down as a line of text that a test can compare. The overrides
 * build their line and pass it to record, the results of running groups by way of recordResult,
 * and record also fires the one action armed through DoAfter. Several events let waiting Qt events
 * run once their line is written, so a test's timers can act in the middle of an activation.
 */
#include "RecordingView.h"

#include "engine/Activation.h"
#include "lang/LangText.h"

#include <QCoreApplication>

namespace quillon {

namespace {

QString ColourName(ResultColour colour)
{
    switch (colour) {
    case ResultColour::Green:
        return QStringLiteral("green");
    case ResultColour::Red:
        return QStringLiteral("red");
    case ResultColour::WindowText:
        break;
    }
    return QStringLiteral("window");
}

} // namespace

QString LabelName(ResultRow row)
{
    return QString::fromLatin1(GroupRowOf(row).resultLabel);
}

RecordingView::RecordingView(ActivationState& state) : state_(state)
{
}

void RecordingView::Started()
{
    record("button " + LangText(Text::Cancel));
    QCoreApplication::processEvents();
}

void RecordingView::ProfileRead(const QString& name)
{
    record("caption " + name);
}

void RecordingView::GroupStarted(ResultRow row)
{
    recordResult(row, ResultWordFor(StepCode::UnderWay));
}

void RecordingView::GroupDone(ResultRow row, StepCode code, const QString& reason)
{
    const RowResult result = RowResultFor(row, code, reason);
    recordResult(row, result.word, result.why);
}

void RecordingView::GroupDoneAs(ResultRow row, StepCode code, const QString& account)
{
    recordResult(row, RowResultAs(code, account).word);
}

void RecordingView::GroupFailed(ResultRow row, const QString& text)
{
    recordResult(row, {text, ResultColour::Red, true});
}

void RecordingView::GroupWaiting(ResultRow row, const QString& text)
{
    record("text " + LabelName(row) + " " + text);
}

// Writes the tip itself, because recordResult leaves an empty one out: with an empty difference
// the line still appears and ends at the blank after the label.
void RecordingView::GroupRestored(ResultRow row, bool restored, const QString& difference)
{
    record("result " + LabelName(row) + " " + RestoredWord(restored).text + " "
           + ColourName(RestoredWord(restored).colour));
    // A group not restored says what differs, even when nothing could be named.
    if (!restored)
        record("tip " + LabelName(row) + " " + difference);
    QCoreApplication::processEvents();
}

void RecordingView::Cancelled()
{
    record("caption " + LangText(Text::Cancelled));
}

void RecordingView::Finished(const ActivationOutcome& outcome)
{
    record("button " + LangText(Text::Ok));
    record("status " + LangText(Text::Done));
    if (outcome.ClosesDialog())
        record(QStringLiteral("close"));
    if (outcome.EndsProgram())
        record(QStringLiteral("end"));
}

void RecordingView::ShowMessage(const QString& text)
{
    record("message " + text);
}

KeepAnswer RecordingView::AskToKeep(int seconds)
{
    // Recorded before the answer is read, so an action armed on "ask" can still change it through
    // SetKeepAnswer.
    record(QStringLiteral("ask %1").arg(seconds));
    return keepAnswer_;
}

void RecordingView::PressButtonAfter(const QString& call)
{
    DoAfter(call, [this] { PressButton(); });
}

// Holds one action at a time: arming a second replaces a first that has not fired yet.
void RecordingView::DoAfter(const QString& call, std::function<void()> action)
{
    trigger_ = call;
    action_ = std::move(action);
}

void RecordingView::PressButton()
{
    if (state_.StopFlag)
        record(QStringLiteral("close"));
    else
        state_.StopFlag = true;
}

// Also disarms a waiting action, but leaves the chosen answer and the state's StopFlag as they
// are.
void RecordingView::Reset()
{
    calls_.clear();
    trigger_.clear();
    action_ = nullptr;
}

QStringList RecordingView::callsStartingWith(const QString& prefix) const
{
    QStringList matching;
    for (const QString& call : calls_)
        if (call.startsWith(prefix))
            matching.append(call);
    return matching;
}

QString RecordingView::lastResult(ResultRow row) const
{
    // The closing blank ends the label, so a longer label with the same beginning does not match.
    // The whole prefix is then cut off: "result lblIPResult OK green" gives "OK green".
    const QString prefix = "result " + LabelName(row) + " ";
    const QStringList results = callsStartingWith(prefix);
    return results.isEmpty() ? QString() : results.last().mid(prefix.size());
}

void RecordingView::recordResult(ResultRow row, const ResultWord& word, const QString& tip)
{
    record("result " + LabelName(row) + " " + word.text + " " + ColourName(word.colour));
    if (!tip.isEmpty())
        record("tip " + LabelName(row) + " " + tip);
    QCoreApplication::processEvents();
}

void RecordingView::record(const QString& call)
{
    calls_.append(call);
    if (action_ && call.startsWith(trigger_)) {
        // Moved out and cleared before the call, so lines the action records cannot fire it again
        // and it may arm another through DoAfter. The line that fired it is already in calls_.
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        action();
    }
}

} // namespace quillon
