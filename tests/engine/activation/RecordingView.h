#pragma once

#include "engine/ActivationView.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace quillon {

struct ActivationState;

// The name of the progress dialog's label that shows the row.
QString LabelName(ResultRow row);

// What the progress dialog would do with the activation's events, recorded in order as one line
// of text each ("result lblIPResult ... window", "caption Cancelled", "close"; rows by the names
// of the dialog's result labels, as users' scripts of the window know them). Its button works
// like the dialog's: the first press asks for a stop, a press once the flag is set closes.
class RecordingView : public ActivationView {
public:
    explicit RecordingView(ActivationState& state);

    void Started() override;
    void ProfileRead(const QString& name) override;
    void GroupStarted(ResultRow row) override;
    void GroupDone(ResultRow row, StepCode code, const QString& reason) override;
    void GroupDoneAs(ResultRow row, StepCode code, const QString& account) override;
    void GroupFailed(ResultRow row, const QString& text) override;
    void GroupWaiting(ResultRow row, const QString& text) override;
    void GroupRestored(ResultRow row, bool restored, const QString& difference) override;
    void Cancelled() override;
    void Finished(const ActivationOutcome& outcome) override;
    void ShowMessage(const QString& text) override;
    // Recorded as "ask <seconds>"; answers what SetKeepAnswer chose (no answer by default).
    KeepAnswer AskToKeep(int seconds) override;

    // Presses the button once, right after the first recorded call that starts with `call`.
    void PressButtonAfter(const QString& call);
    // Runs `action` once, right after the first recorded call that starts with `call`.
    void DoAfter(const QString& call, std::function<void()> action);
    void PressButton();
    void SetKeepAnswer(KeepAnswer answer) { keepAnswer_ = answer; }
    // Forgets the calls, as a dialog shown afresh for the next activation.
    void Reset();

    const QStringList& calls() const { return calls_; }
    // The calls that start with `prefix`, e.g. "result lblIPResult".
    QStringList callsStartingWith(const QString& prefix) const;
    // The last "result" call of the row as "<text> <colour>", "" when the row was never set.
    QString lastResult(ResultRow row) const;
    bool closed() const { return calls_.contains(QStringLiteral("close")); }
    bool ended() const { return calls_.contains(QStringLiteral("end")); }

private:
    // As the dialog shows a row's outcome, then handles the events waiting.
    void recordResult(ResultRow row, const ResultWord& word, const QString& tip = QString());
    void record(const QString& call);

    ActivationState& state_;
    QStringList calls_;
    QString trigger_;
    std::function<void()> action_;
    KeepAnswer keepAnswer_ = KeepAnswer::NoAnswer;
};

} // namespace quillon
