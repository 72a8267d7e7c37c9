#pragma once

#include "platform/sim/SimState.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillon {

// The simulated machine's state, kept in memory or in a state file. With a file, the file is
// the truth: it is read again whenever its contents changed since this process last read or
// wrote it (so a test may edit it while the program runs), and every change is written back
// atomically before it counts.
class SimMachine {
public:
    explicit SimMachine(QString stateFile);
    explicit SimMachine(SimState state);

    // The current state; nullptr when the state file is missing, unreadable or malformed.
    const SimState* read();
    // Why the last read failed ("" after a good read).
    const QString& readError() const { return readError_; }

    // Runs one method call: a scripted code queued for the method is returned without any
    // effect unless it is 0; otherwise `apply` changes the state and gives the result. The call
    // is logged either way and the new state is stored. nullopt when the state cannot be read;
    // throws PlatformError when it cannot be written (the state then stays as it was).
    using Effect = std::function<std::uint32_t(SimState&)>;
    std::optional<std::uint32_t> call(const QString& method, const QString& adapter,
                                      const QJsonArray& arguments, const Effect& apply);

    // Replaces the whole state (written to the file when there is one).
    void replace(const SimState& state);

private:
    void store(const SimState& state);

    QString stateFile_;
    bool fileBacked_ = false;
    QByteArray lastContents_;
    bool loaded_ = false;
    SimState state_;
    QString readError_;
};

// Reads a state file; throws PlatformError naming the file and the fault.
SimState LoadSimState(const QString& stateFile);
// Writes a state file atomically; throws PlatformError when it cannot be replaced.
void SaveSimState(const QString& stateFile, const SimState& state);

} // namespace quillon
