#pragma once

#include <QByteArray>
#include <chrono>
#include <string>
#include <vector>

namespace quillon {

// Runs a logon program (su) with a new pseudo-terminal as its controlling terminal and types a
// secret at its first prompt, the way a user at a terminal would. The secret goes only to the
// terminal; it is never part of argv or the environment, and it is wiped from memory afterwards.
class PtyLogon {
public:
    // AskedAgain: a second prompt came (a password that must be changed first); the program
    // was ended, as nobody will answer it.
    enum class Outcome { Exited, AskedAgain, TimedOut, NotStarted };
    struct Result {
        Outcome outcome = Outcome::NotStarted;
        int exitStatus = -1; // for Exited: the exit status, or 128 + signal number
        int startError = 0; // for NotStarted: errno
        bool prompted = false; // whether a prompt came and the secret was typed
    };

    // argv[0] is the full path of the program. Waits until the program ends, killing it when it
    // has not ended after `timeout`.
    static Result run(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, QByteArray secret,
                      std::chrono::milliseconds timeout);

    // A prompt is a last line (no line break after it) that ends in a colon and blanks, whatever
    // the language: "Password: ", "Mot de passe : ".
    static bool endsWithPrompt(const QByteArray& output);
};

} // namespace quillon
