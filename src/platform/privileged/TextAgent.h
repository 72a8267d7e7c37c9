#pragma once

#include <QProcess>

namespace quillon {

// polkit's text agent (pkttyagent) for this process, asking on its controlling terminal; for the
// headless form, where no desktop agent is there to ask. Once Serve() returns, the agent is
// registered with polkit (else pkexec, finding no agent yet, would try a text agent of its own
// and fail on the one just being registered); it ends with the object.
class TextAgent {
public:
    static bool HasDesktop();

    TextAgent() = default;
    ~TextAgent();
    TextAgent(const TextAgent&) = delete;
    TextAgent& operator=(const TextAgent&) = delete;

    // Starts the agent when there is no desktop session but a controlling terminal, and again
    // when it has ended since (Ctrl+C on the terminal ends it with the program's own work).
    void Serve();

private:
    static bool Wanted();

    QProcess agent_;
};

} // namespace quillon
