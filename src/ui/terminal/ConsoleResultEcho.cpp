#include "ui/terminal/ConsoleResultEcho.h"

#include "ui/dialogs/ActivationDialog.h"
#include "ui/terminal/TerminalKeepQuestion.h"

#include <utility>

namespace quillon {

namespace {

// The marker of a group under way; only its outcome is worth a line.
const QString kUnderWayMarker = QStringLiteral("...");

} // namespace

ConsoleResultEcho::ConsoleResultEcho(ActivationDialog& dialog, std::FILE* out, std::FILE* err,
                                     std::function<void()> finished)
    : ConsoleResultEcho(
        dialog, [out](const QString& line) { WriteLine(out, line); },
        [err](const QString& line) { WriteLine(err, line); }, std::move(finished))
{
    terminal_ = out;
}

ConsoleResultEcho::ConsoleResultEcho(ActivationDialog& dialog, LineSink out, LineSink err,
                                     std::function<void()> finished)
    : dialog_(dialog), out_(std::move(out)), err_(std::move(err)), finished_(std::move(finished))
{
}

void ConsoleResultEcho::SetCaption(const QString& caption)
{
    dialog_.SetCaption(caption);
}

void ConsoleResultEcho::SetButtonText(const QString& text)
{
    dialog_.SetButtonText(text);
}

void ConsoleResultEcho::SetStatusText(const QString& text)
{
    dialog_.SetStatusText(text);
    out_(text);
    if (finished_)
        finished_();
}

void ConsoleResultEcho::SetResult(ResultRow row, const QString& text, ResultColour colour)
{
    dialog_.SetResult(row, text, colour);
    if (text != kUnderWayMarker)
        out_(dialog_.RowCaption(row) + QStringLiteral(": ") + text);
}

void ConsoleResultEcho::SetResultText(ResultRow row, const QString& text)
{
    dialog_.SetResultText(row, text);
}

void ConsoleResultEcho::SetResultToolTip(ResultRow row, const QString& tip)
{
    dialog_.SetResultToolTip(row, tip);
    // The dialog shows why a group failed as the row's tooltip; a terminal has only this.
    if (!tip.isEmpty())
        err_(dialog_.RowCaption(row) + QStringLiteral(": ") + tip);
}

void ConsoleResultEcho::ShowMessage(const QString& text)
{
    err_(text);
    if (dialogSeen_)
        dialog_.ShowMessage(text);
}

void ConsoleResultEcho::ProcessPendingEvents()
{
    dialog_.ProcessPendingEvents();
}

KeepAnswer ConsoleResultEcho::AskToKeep(int seconds)
{
    // Lines that go elsewhere than to a terminal come from a later start: the question is then
    // this instance's own, as for an activation chosen from the tray.
    return terminal_ ? AskOnTerminal(terminal_, seconds) : dialog_.AskToKeep(seconds);
}

void ConsoleResultEcho::AlsoShowMessagesAndQuestionsInTheDialog()
{
    dialogSeen_ = true;
    terminal_ = nullptr;
}

void ConsoleResultEcho::Close()
{
    dialog_.Close();
}

void ConsoleResultEcho::EndProgram()
{
    dialog_.EndProgram();
}

void ConsoleResultEcho::WriteLine(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace quillon
