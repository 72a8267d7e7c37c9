#pragma once

#include <QString>

namespace quillon {

enum class ResultColour { WindowText, Green, Red };

// The user's answer to "Keep these settings?".
enum class KeepAnswer { Keep, Restore, NoAnswer };

// The progress dialog's result rows, one per group of an activation, in the dialog's order.
enum class ResultRow {
    IP,
    Gateway,
    DNS,
    Computername,
    Workgroup,
    DNSDomain,
    WINS,
    Printer,
    Script,
    NetworkCheck // shown only when the activation checks its network
};

// What the activation needs of the progress dialog.
class ActivationView {
public:
    virtual ~ActivationView() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetButtonText(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetResult(ResultRow row, const QString& text, ResultColour colour) = 0;
    // The result code behind the row's next SetResult, for a view that reports codes (the
    // machine-readable results); the others only show the word.
    virtual void NoteResultCode(ResultRow /*row*/, int /*code*/) { }
    // Text only, the colour stays (the script pause's waiting text).
    virtual void SetResultText(ResultRow row, const QString& text) = 0;
    // Why a step failed; SetResult on the row clears it.
    virtual void SetResultToolTip(ResultRow row, const QString& tip) = 0;
    // A plain modal message box with an OK button; returns when it is closed.
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ProcessPendingEvents() = 0;
    // Asks whether to keep the settings just applied, counting down the seconds; NoAnswer when
    // they run out (or the program is ending).
    virtual KeepAnswer AskToKeep(int seconds) = 0;
    virtual void Close() = 0;
    // Ends the program (the silent command-line activation after an error-free run).
    virtual void EndProgram() = 0;
};

} // namespace quillon
