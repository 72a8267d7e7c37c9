/*
 * Passes an activation's progress on to the dialog and writes the outcomes as text lines. Group
 * results meet in WriteResult, which sends the result word to one sink and a reason, if there is
 * one, to the other; starts, waits and cancellation go to the dialog alone. Whether messages also
 * reach the dialog, and where the keep question is asked, depends on dialogSeen_ and terminal_.
 * AlsoShowMessagesAndQuestionsInTheDialog switches both, so it has to be called before the message
 * or question it should affect.
 */
#include "ui/terminal/ConsoleResultEcho.h"

#include "lang/LangText.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/terminal/TerminalKeepQuestion.h"

#include <utility>

namespace quillon {

ConsoleResultEcho::ConsoleResultEcho(ActivationDialog& dialog, std::FILE* out, std::FILE* err,
                                     std::function<void()> finished)
    : ConsoleResultEcho(
        dialog, [out](const QString& line) { WriteLine(out, line); },
        [err](const QString& line) { WriteLine(err, line); }, std::move(finished))
{
    // A delegating constructor cannot initialise members itself, so the stream is stored here.
    // With the sink constructor terminal_ stays null and AskToKeep turns to the dialog.
    terminal_ = out;
}

ConsoleResultEcho::ConsoleResultEcho(ActivationDialog& dialog, LineSink out, LineSink err,
                                     std::function<void()> finished)
    : dialog_(dialog), out_(std::move(out)), err_(std::move(err)), finished_(std::move(finished))
{
}

void ConsoleResultEcho::Started()
{
    dialog_.Started();
}

void ConsoleResultEcho::ProfileRead(const QString& name)
{
    dialog_.ProfileRead(name);
}

void ConsoleResultEcho::GroupStarted(ResultRow row)
{
    // Only a group's outcome is worth a line.
    dialog_.GroupStarted(row);
}

void ConsoleResultEcho::GroupDone(ResultRow row, StepCode code, const QString& reason)
{
    dialog_.GroupDone(row, code, reason);
    const RowResult result = RowResultFor(row, code, reason);
    WriteResult(row, result.word.text, result.why);
}

void ConsoleResultEcho::GroupDoneAs(ResultRow row, StepCode code, const QString& account)
{
    dialog_.GroupDoneAs(row, code, account);
    WriteResult(row, RowResultAs(code, account).word.text, QString());
}

void ConsoleResultEcho::GroupFailed(ResultRow row, const QString& text)
{
    dialog_.GroupFailed(row, text);
    WriteResult(row, text, QString());
}

void ConsoleResultEcho::GroupWaiting(ResultRow row, const QString& text)
{
    dialog_.GroupWaiting(row, text);
}

void ConsoleResultEcho::GroupRestored(ResultRow row, bool restored, const QString& difference)
{
    dialog_.GroupRestored(row, restored, difference);
    // The difference is dropped when the row was restored, so a successful restore writes nothing
    // to the error sink.
    WriteResult(row, RestoredWord(restored).text, restored ? QString() : difference);
}

void ConsoleResultEcho::Cancelled()
{
    dialog_.Cancelled();
}

void ConsoleResultEcho::Finished(const ActivationOutcome& outcome)
{
    out_(LangText(Text::Done));
    // The callback may be empty. It runs after the Done line is written but before the dialog
    // hears of the outcome.
    if (finished_)
        finished_();
    dialog_.Finished(outcome);
}

void ConsoleResultEcho::WriteResult(ResultRow row, const QString& word, const QString& why)
{
    const QString caption = dialog_.RowCaption(row) + QStringLiteral(": ");
    out_(caption + word);
    // The dialog shows why a group failed as the row's tooltip; a terminal has only this.
    if (!why.isEmpty())
        err_(caption + why);
}

void ConsoleResultEcho::ShowMessage(const QString& text)
{
    err_(text);
    if (dialogSeen_)
        dialog_.ShowMessage(text);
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

void ConsoleResultEcho::WriteLine(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    // When output goes to a pipe or a file, stdio would otherwise hold the line back in its
    // buffer.
    std::fflush(stream);
}

} // namespace quillon
