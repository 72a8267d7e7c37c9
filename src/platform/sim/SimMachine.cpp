/*
 * Holds the simulated state and runs calls against it. call() starts with read(), which parses the
 * file again only when needed, changes a copy and ends in store(), which writes the file before it
 * replaces state_. The file helpers report trouble by PlatformError; read() turns that into
 * nullptr and readError_, while a failed write reaches the caller.
 */
#include "platform/sim/SimMachine.h"

#include "platform/PlatformError.h"
#include "files/FileReplacement.h"

#include <QFile>
#include <QJsonDocument>

namespace quillon {

namespace {

[[noreturn]] void Fail(const QString& text)
{
    throw PlatformError(text.toStdString());
}

QByteArray ReadContents(const QString& stateFile)
{
    if (stateFile.isEmpty())
        Fail(QStringLiteral("The simulated machine has no state file (set QUILLON_SIM_STATE)."));
    QFile file(stateFile);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read the simulated machine's state file %1: %2")
                 .arg(stateFile, file.errorString()));
    return file.readAll();
}

SimState ParseContents(const QByteArray& contents, const QString& stateFile)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &error);
    if (error.error != QJsonParseError::NoError)
        Fail(QStringLiteral(
                 "The simulated machine's state file %1 is not valid JSON (offset %2: %3)")
                 .arg(stateFile)
                 .arg(error.offset)
                 .arg(error.errorString()));
    if (!document.isObject())
        Fail(QStringLiteral("The simulated machine's state file %1 does not hold a JSON object")
                 .arg(stateFile));
    try {
        return SimStateFromJson(document.object());
    } catch (const PlatformError& e) {
        Fail(QStringLiteral("The simulated machine's state file %1: %2")
                 .arg(stateFile, QString::fromStdString(e.what())));
    }
}

QByteArray Serialise(const SimState& state)
{
    return QJsonDocument(SimStateToJson(state)).toJson(QJsonDocument::Indented);
}

void WriteContents(const QString& stateFile, const QByteArray& contents)
{
    if (const FileOutcome written = ReplaceOwnFile(stateFile, contents); !written.ok())
        Fail(QStringLiteral("Unable to write to %1: %2").arg(stateFile, written.reason));
}

} // namespace

SimState LoadSimState(const QString& stateFile)
{
    return ParseContents(ReadContents(stateFile), stateFile);
}

void SaveSimState(const QString& stateFile, const SimState& state)
{
    WriteContents(stateFile, Serialise(state));
}

SimMachine::SimMachine(QString stateFile) : stateFile_(std::move(stateFile)), fileBacked_(true)
{
}

SimMachine::SimMachine(SimState state) : state_(std::move(state))
{
}

// The pointer leads to state_ itself, so a later read(), call() or replace() can change what it
// shows; copy what must last.
const SimState* SimMachine::read()
{
    if (!fileBacked_)
        return &state_;
    try {
        const QByteArray contents = ReadContents(stateFile_);
        // Equal bytes are not enough without loaded_: on a first read an empty file would match
        // the empty lastContents_ and pass as a default state instead of failing as JSON.
        if (!loaded_ || contents != lastContents_) {
            state_ = ParseContents(contents, stateFile_);
            lastContents_ = contents;
            loaded_ = true;
        }
        readError_.clear();
        return &state_;
    } catch (const PlatformError& e) {
        loaded_ = false;
        readError_ = QString::fromStdString(e.what());
        return nullptr;
    }
}

std::optional<std::uint32_t> SimMachine::call(const QString& method, const QString& adapter,
                                              const QJsonArray& arguments, const Effect& apply)
{
    const SimState* current = read();
    if (!current)
        return std::nullopt;
    // Work happens on a copy, so an exception from apply or store() leaves state_ unchanged.
    SimState next = *current;
    // Taken from the copy, so using up a scripted code is saved along with the log entry. A
    // scripted 0 lets apply run, and apply may still give a non-zero code.
    const std::optional<std::uint32_t> scripted = next.takeScriptedResult(method);
    const std::uint32_t result = scripted && *scripted != 0 ? *scripted : apply(next);
    next.calls.append({method, adapter, arguments, result});
    store(next);
    return result;
}

// Does not read first, so the present file need not hold valid JSON.
void SimMachine::replace(const SimState& state)
{
    store(state);
}

void SimMachine::store(const SimState& state)
{
    if (fileBacked_) {
        const QByteArray contents = Serialise(state);
        WriteContents(stateFile_, contents);
        // Remembering the bytes just written spares the next read() from parsing them again.
        lastContents_ = contents;
        loaded_ = true;
    }
    state_ = state;
}

} // namespace quillon
