/*
 * Tracks which rows an activation has reached, which are still open and whether one failed, while
 * passing each event on to the view. StartProgress clears the shared flags, the outcome calls move
 * rows in and out of the open set, and FinishProgress closes the run. Between those two, these
 * methods only ever raise HadError, so one failed row marks the whole run.
 */
#include "engine/ActivationProgress.h"

#include "engine/Activation.h"
#include "engine/ActivationView.h"

namespace quillon {

ActivationProgress::ActivationProgress(ActivationView& view, ActivationState& state, StartMode mode,
                                       QString section)
    : view_(view), state_(state), mode_(mode), section_(std::move(section))
{
}

void ActivationProgress::StartProgress()
{
    // The rows and the cancelled mark kept in this object are not cleared here, so each activation
    // needs an object of its own.
    state_.StopFlag = false;
    state_.HadError = false;
    view_.Started();
}

void ActivationProgress::ShowProfileName(const QString& name)
{
    view_.ProfileRead(name);
}

void ActivationProgress::ShowResult(ResultRow row, StepCode code, const QString& reason)
{
    reached_.insert(row);
    if (code == StepCode::UnderWay) {
        rowsUnderWay_.insert(row);
        view_.GroupStarted(row);
        return;
    }
    // Taking the row out of the set keeps FailAndFinish from overwriting an outcome that was
    // already shown.
    rowsUnderWay_.erase(row);
    if (ResultWordFor(code).isError)
        state_.HadError = true;
    view_.GroupDone(row, code, reason);
}

void ActivationProgress::ShowSuccessAs(ResultRow row, StepCode code, const QString& account)
{
    reached_.insert(row);
    rowsUnderWay_.erase(row);
    view_.GroupDoneAs(row, code, account);
}

void ActivationProgress::ShowFailure(ResultRow row, const QString& text)
{
    reached_.insert(row);
    state_.HadError = true;
    rowsUnderWay_.erase(row);
    view_.GroupFailed(row, text);
}

void ActivationProgress::ShowText(ResultRow row, const QString& text)
{
    view_.GroupWaiting(row, text);
}

void ActivationProgress::ShowMessage(const QString& text)
{
    view_.ShowMessage(text);
}

void ActivationProgress::ShowRestored(ResultRow row, bool restored, const QString& difference)
{
    if (!restored)
        state_.HadError = true;
    view_.GroupRestored(row, restored, difference);
}

bool ActivationProgress::Reached(ResultRow row) const
{
    return reached_.contains(row);
}

bool ActivationProgress::CancelRequested()
{
    if (!state_.StopFlag)
        return false;
    // Kept apart from StopFlag because FinishProgress raises that flag itself, after which it no
    // longer tells a stopped run from a completed one.
    cancelled_ = true;
    view_.Cancelled();
    return true;
}

void ActivationProgress::FinishProgress()
{
    // The dialog's button closes it from now on.
    state_.StopFlag = true;
    view_.Finished({mode_, state_.SilentRun, state_.HadError, section_, cancelled_});
}

void ActivationProgress::FailAndFinish(const std::exception& error)
{
    // A copy, because ShowResult erases each row from rowsUnderWay_ while the loop is running.
    const std::set<ResultRow> rows =
        rowsUnderWay_.empty() ? std::set<ResultRow>{ResultRow::IP} : rowsUnderWay_;
    for (const ResultRow row : rows)
        ShowResult(row, StepCode::Failed, QString::fromUtf8(error.what()));
    FinishProgress();
}

} // namespace quillon
