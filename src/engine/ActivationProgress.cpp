#include "engine/ActivationProgress.h"

#include "engine/Activation.h"
#include "engine/ActivationView.h"
#include "lang/LangText.h"

namespace quillon {

ActivationProgress::ActivationProgress(ActivationView& view, ActivationState& state, StartMode mode)
    : view_(view), state_(state), mode_(mode)
{
}

void ActivationProgress::StartProgress()
{
    view_.SetButtonText(LangText(9));
    state_.StopFlag = false;
    state_.HadError = false;
    view_.ProcessPendingEvents();
}

void ActivationProgress::ShowResult(ResultRow row, StepCode code, const QString& reason)
{
    const ResultWord word = ResultWordFor(code);
    view_.NoteResultCode(row, static_cast<int>(code));
    view_.SetResult(row, word.text, word.colour);
    const QString why = !word.isError ? QString()
        : reason.isEmpty()            ? FailureReason(row, code)
                                      : reason;
    if (!why.isEmpty())
        view_.SetResultToolTip(row, why);
    reached_.insert(row);
    if (word.isError)
        state_.HadError = true;
    if (code == StepCode::UnderWay)
        rowUnderWay_ = row;
    else if (row == rowUnderWay_)
        rowUnderWay_.reset();
    view_.ProcessPendingEvents();
}

void ActivationProgress::ShowFailure(ResultRow row, const QString& text)
{
    view_.NoteResultCode(row, static_cast<int>(StepCode::Failed));
    view_.SetResult(row, text, ResultColour::Red);
    reached_.insert(row);
    state_.HadError = true;
    if (row == rowUnderWay_)
        rowUnderWay_.reset();
    view_.ProcessPendingEvents();
}

void ActivationProgress::ProcessPendingEvents()
{
    view_.ProcessPendingEvents();
}

void ActivationProgress::ShowText(ResultRow row, const QString& text)
{
    view_.SetResultText(row, text);
}

void ActivationProgress::ShowMessage(const QString& text)
{
    view_.ShowMessage(text);
}

void ActivationProgress::ShowRestored(ResultRow row, bool restored, const QString& difference)
{
    if (!restored)
        state_.HadError = true;
    view_.NoteResultCode(row, static_cast<int>(restored ? StepCode::Done : StepCode::Failed));
    view_.SetResult(row, LangText(restored ? 365 : 366),
                    restored ? ResultColour::Green : ResultColour::Red);
    if (!restored)
        view_.SetResultToolTip(row, difference);
    view_.ProcessPendingEvents();
}

bool ActivationProgress::Reached(ResultRow row) const
{
    return reached_.contains(row);
}

void ActivationProgress::ShowCancelled()
{
    view_.SetCaption(LangText(126));
}

bool ActivationProgress::CancelRequested()
{
    if (!state_.StopFlag)
        return false;
    ShowCancelled();
    return true;
}

void ActivationProgress::FinishProgress()
{
    state_.StopFlag = true;
    view_.SetButtonText(LangText(902));
    view_.SetStatusText(LangText(127));
    if (state_.SilentRun && !state_.HadError) {
        view_.Close();
        if (mode_ == StartMode::ActivateSilent || mode_ == StartMode::Trial)
            view_.EndProgram();
    }
}

void ActivationProgress::FailAndFinish(const std::exception& error)
{
    const ResultRow row = rowUnderWay_.value_or(ResultRow::IP);
    ShowResult(row, StepCode::Failed, QString::fromUtf8(error.what()));
    FinishProgress();
}

} // namespace quillon
