#pragma once

#include "engine/ActivationView.h"

#include <QString>
#include <cstdio>
#include <functional>

namespace quillon {

class ActivationDialog;

// Where no screen can be seen, the progress dialog's results also go to a stream, one line per
// final result word ("IP + Subnet Mask: OK") and the status at the end ("Done"). Messages that
// would wait for a click go to the error stream instead, since nobody can click.
class ConsoleResultEcho : public ActivationView {
public:
    // finished runs once the activation has reached its end state (the status line is set).
    ConsoleResultEcho(ActivationDialog& dialog, std::FILE* out, std::FILE* err,
                      std::function<void()> finished);

    void SetCaption(const QString& caption) override;
    void SetButtonText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetResult(ResultRow row, const QString& text, ResultColour colour) override;
    void SetResultText(ResultRow row, const QString& text) override;
    void SetResultToolTip(ResultRow row, const QString& tip) override;
    void ShowMessage(const QString& text) override;
    void ProcessPendingEvents() override;
    // Asked on the terminal, since the dialog cannot be seen.
    KeepAnswer AskToKeep(int seconds) override;
    void Close() override;
    void EndProgram() override;

private:
    static void WriteLine(std::FILE* stream, const QString& text);

    ActivationDialog& dialog_;
    std::FILE* out_;
    std::FILE* err_;
    std::function<void()> finished_;
};

} // namespace quillon
