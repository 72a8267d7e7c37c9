#pragma once

#include "engine/ActivationView.h"

#include <QString>
#include <cstdio>
#include <functional>

namespace quillon {

class ActivationDialog;

// Where no screen can be seen, the progress dialog's results also go to a stream, one line per
// final result word ("IP + Subnet Mask: OK") and the status at the end ("Done"). Messages that
// would wait for a click go to the error stream instead, since nobody can click. The lines can
// also go elsewhere than to a stream (to a later start that handed its request to us).
class ConsoleResultEcho : public ActivationView {
public:
    using LineSink = std::function<void(const QString&)>;

    // finished runs once the activation has reached its end state (the status line is set).
    ConsoleResultEcho(ActivationDialog& dialog, std::FILE* out, std::FILE* err,
                      std::function<void()> finished);
    ConsoleResultEcho(ActivationDialog& dialog, LineSink out, LineSink err,
                      std::function<void()> finished);

    void Started() override;
    void ProfileRead(const QString& name) override;
    void GroupStarted(ResultRow row) override;
    // The result line, and why an error happened on the error stream.
    void GroupDone(ResultRow row, StepCode code, const QString& reason) override;
    void GroupDoneAs(ResultRow row, StepCode code, const QString& account) override;
    void GroupFailed(ResultRow row, const QString& text) override;
    void GroupWaiting(ResultRow row, const QString& text) override;
    void GroupRestored(ResultRow row, bool restored, const QString& difference) override;
    void Cancelled() override;
    void Finished(const ActivationOutcome& outcome) override;
    void ShowMessage(const QString& text) override;
    // Asked on the terminal, since the dialog cannot be seen.
    KeepAnswer AskToKeep(int seconds) override;

    // For a dialog that can be seen: messages are shown in it as well as written, and the
    // "keep these settings?" question is its own.
    void AlsoShowMessagesAndQuestionsInTheDialog();

    // One line, flushed at once.
    static void WriteLine(std::FILE* stream, const QString& text);

private:
    // "IP + Subnet Mask: OK" on the output, and the reason, if any, on the error stream.
    void WriteResult(ResultRow row, const QString& word, const QString& why);

    ActivationDialog& dialog_;
    LineSink out_;
    LineSink err_;
    std::FILE* terminal_ = nullptr; // where "keep these settings?" is asked, when lines go there
    std::function<void()> finished_;
    bool dialogSeen_ = false;
};

} // namespace quillon
