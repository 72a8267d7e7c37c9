#include "ui/dialogs/ConsoleResultEcho.h"

#include "ui/dialogs/ActivationDialog.h"
#include "ui/dialogs/TerminalKeepQuestion.h"

#include <utility>

namespace quillon {

namespace {

// The marker of a group under way; only its outcome is worth a line.
const QString kUnderWayMarker = QStringLiteral("...");

} // namespace

ConsoleResultEcho::ConsoleResultEcho(ActivationDialog& dialog, std::FILE* out, std::FILE* err,
                                     std::function<void()> finished)
    : dialog_(dialog), out_(out), err_(err), finished_(std::move(finished))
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
    WriteLine(out_, text);
    if (finished_)
        finished_();
}

void ConsoleResultEcho::SetResult(ResultRow row, const QString& text, ResultColour colour)
{
    dialog_.SetResult(row, text, colour);
    if (text != kUnderWayMarker)
        WriteLine(out_, dialog_.RowCaption(row) + QStringLiteral(": ") + text);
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
        WriteLine(err_, dialog_.RowCaption(row) + QStringLiteral(": ") + tip);
}

void ConsoleResultEcho::ShowMessage(const QString& text)
{
    WriteLine(err_, text);
}

void ConsoleResultEcho::ProcessPendingEvents()
{
    dialog_.ProcessPendingEvents();
}

KeepAnswer ConsoleResultEcho::AskToKeep(int seconds)
{
    return AskOnTerminal(out_, seconds);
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
