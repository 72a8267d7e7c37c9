#pragma once

#include "engine/ResultTable.h"
#include "engine/StartMode.h"

#include <QString>
#include <exception>
#include <set>

namespace quillon {

class ActivationView;
struct ActivationState;

// The activation's side of what it reports: each group's outcome goes to the view as an event,
// while the error flag, the row under way, the rows reached and the stop request are kept here.
class ActivationProgress {
public:
    // SECTION is the profile's, for whoever acts on the outcome.
    ActivationProgress(ActivationView& view, ActivationState& state, StartMode mode,
                       QString section = QString());

    void StartProgress();
    void ShowProfileName(const QString& name);
    // An error's row tells why: REASON, or else what the code means for that row.
    void ShowResult(ResultRow row, StepCode code, const QString& reason = QString());
    // A success done as another account, which the row names after its result word.
    void ShowSuccessAs(ResultRow row, StepCode code, const QString& account);
    // A row's own failure text, an error.
    void ShowFailure(ResultRow row, const QString& text);
    // What the row waits for; its outcome stays.
    void ShowText(ResultRow row, const QString& text);
    void ShowMessage(const QString& text);
    // A group put back as it was before the activation, or one that could not be (an error;
    // what differs goes with it).
    void ShowRestored(ResultRow row, bool restored, const QString& difference = QString());
    // Whether the row was given a result since the start.
    bool Reached(ResultRow row) const;
    // True, after reporting the stop, when the dialog's button asked for one.
    bool CancelRequested();
    void FinishProgress();
    // An error that stopped the activation: every row still under way (a gathered change waits
    // for its commit; else the address row) fails with the error's text as the reason, and the
    // activation ends.
    void FailAndFinish(const std::exception& error);

private:
    ActivationView& view_;
    ActivationState& state_;
    StartMode mode_;
    QString section_;
    std::set<ResultRow> rowsUnderWay_;
    bool cancelled_ = false;
    std::set<ResultRow> reached_;
};

} // namespace quillon
