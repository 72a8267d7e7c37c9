#pragma once

#include "engine/ResultTable.h"
#include "engine/StartMode.h"

#include <QString>

namespace quillon {

// The user's answer to "Keep these settings?".
enum class KeepAnswer { Keep, Restore, NoAnswer };

// How an activation ended.
struct ActivationOutcome {
    StartMode mode = StartMode::Normal;
    bool silentRun = false;
    bool hadError = false;
    QString section; // the profile section that was activated
    bool cancelled = false; // stopped on request before its last group

    // A silent run without an error closes its dialog, and from the command line (-as, --try)
    // ends the program as well.
    bool ClosesDialog() const { return silentRun && !hadError; }
    bool EndsProgram() const
    {
        return ClosesDialog() && (mode == StartMode::ActivateSilent || mode == StartMode::Trial);
    }
};

// What an activation reports, in its order, to whoever shows it (the progress dialog, the
// terminal, a test); they choose the words and the widgets. Only the two questions wait for an
// answer.
class ActivationView {
public:
    virtual ~ActivationView() = default;
    // The activation is under way: from now on a stop may be asked for.
    virtual void Started() = 0;
    // The profile's name, read from settings.ini.
    virtual void ProfileRead(const QString& name) = 0;
    virtual void GroupStarted(ResultRow row) = 0;
    // REASON says why an error happened; empty, the code's own meaning for the row says it.
    virtual void GroupDone(ResultRow row, StepCode code, const QString& reason) = 0;
    // A success done as another account (a script started as the user who asked).
    virtual void GroupDoneAs(ResultRow row, StepCode code, const QString& account) = 0;
    // A failure that a row words itself (the network check's).
    virtual void GroupFailed(ResultRow row, const QString& text) = 0;
    // What a row waits for (a script's pause); its outcome stays as it was.
    virtual void GroupWaiting(ResultRow row, const QString& text) = 0;
    // A group put back as it was before the activation, or not (what differs, maybe empty).
    virtual void GroupRestored(ResultRow row, bool restored, const QString& difference) = 0;
    // A stop request was heard.
    virtual void Cancelled() = 0;
    virtual void Finished(const ActivationOutcome& outcome) = 0;
    // A message that waits to be read (the dialog's box with an OK button).
    virtual void ShowMessage(const QString& text) = 0;
    // Asks whether to keep the settings just applied, counting down the seconds; NoAnswer when
    // they run out (or the program is ending).
    virtual KeepAnswer AskToKeep(int seconds) = 0;
};

} // namespace quillon
