#pragma once

#include <QString>

namespace quillon {

// How starting a file ended.
struct StartOutcome {
    enum class Failure {
        None,
        Missing, // no such file
        NotRunnable, // the file is nothing this system can run
        NotStarted, // the system refused to start it
    };
    Failure failure = Failure::None;
    // The system's words for a refused start, or the interpreter that a script names and that
    // is not there.
    QString detail;
    // The account the file runs as when that is not ours (a program restarted under the stored
    // account starts scripts as the user who restarted it); "" for ours.
    QString ranAs{};

    explicit operator bool() const { return failure == Failure::None; }
};

// Starting files and addresses the way the desktop does.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts a script or program file as this system runs one, without waiting for it and
    // without any shell parsing its path.
    virtual StartOutcome StartFile(const QString& path) = 0;
    // A web address, mailto: address or local page, through the desktop's URL handler.
    virtual bool OpenAddress(const QString& address) = 0;
};

} // namespace quillon
