#pragma once

#include "engine/ActivationView.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace quillon {

struct ActivationState;

// The name of the progress dialog's label that shows the row.
QString LabelName(ResultRow row);

// The progress dialog as the activation sees it: every call recorded in order as one line of
// text ("result lblIPResult ... window", "caption Cancelled", "close"; rows by the names of the
// dialog's result labels, as users' scripts of the window know them). Its button works like
// the dialog's: the first press asks for a stop, a press once the flag is set closes.
class RecordingView : public ActivationView {
public:
    explicit RecordingView(ActivationState& state);

    void SetCaption(const QString& caption) override;
    void SetButtonText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetResult(ResultRow row, const QString& text, ResultColour colour) override;
    void SetResultText(ResultRow row, const QString& text) override;
    void SetResultToolTip(ResultRow row, const QString& tip) override;
    void ShowMessage(const QString& text) override;
    void ProcessPendingEvents() override;
    // Recorded as "ask <seconds>"; answers what SetKeepAnswer chose (no answer by default).
    KeepAnswer AskToKeep(int seconds) override;
    void Close() override;
    void EndProgram() override;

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
    void record(const QString& call);

    ActivationState& state_;
    QStringList calls_;
    QString trigger_;
    std::function<void()> action_;
    KeepAnswer keepAnswer_ = KeepAnswer::NoAnswer;
};

} // namespace quillon
