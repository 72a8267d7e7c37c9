#pragma once

#include "engine/ResultTable.h"
#include "engine/StartMode.h"

#include <QString>
#include <exception>
#include <optional>
#include <set>

namespace quillon {

class ActivationView;
struct ActivationState;

// The activation's side of the progress dialog: result words, the stop request, the end state.
class ActivationProgress {
public:
    ActivationProgress(ActivationView& view, ActivationState& state, StartMode mode);

    void StartProgress();
    // An error's row tells why as its tool tip (and headless on standard error): REASON, or
    // else what the code means for that row.
    void ShowResult(ResultRow row, StepCode code, const QString& reason = QString());
    // A success done as another account, which the row names after its result word.
    void ShowSuccessAs(ResultRow row, StepCode code, const QString& account);
    // A row's own failure text in red, an error.
    void ShowFailure(ResultRow row, const QString& text);
    void ProcessPendingEvents();
    // Replaces a row's text and keeps its colour.
    void ShowText(ResultRow row, const QString& text);
    void ShowMessage(const QString& text);
    void ShowCancelled();
    // A group put back as it was before the activation, or one that could not be (an error;
    // what differs becomes the row's tooltip).
    void ShowRestored(ResultRow row, bool restored, const QString& difference = QString());
    // Whether the row was given a result since the start.
    bool Reached(ResultRow row) const;
    // True, after showing "Cancelled", when the dialog's button asked for a stop.
    bool CancelRequested();
    void FinishProgress();
    // An error that stopped the activation: the row under way (else the address row) shows
    // "Error" with the error's text as its tooltip, and the activation ends.
    void FailAndFinish(const std::exception& error);

private:
    ActivationView& view_;
    ActivationState& state_;
    StartMode mode_;
    std::optional<ResultRow> rowUnderWay_;
    std::set<ResultRow> reached_;
};

} // namespace quillon
