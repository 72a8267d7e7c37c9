#pragma once

#include <QProcess>

namespace quillon {

// polkit's text agent (pkttyagent) for this process, asking on its controlling terminal; for the
// headless form, where no desktop agent is there to ask. It is registered with polkit when the
// constructor returns (else pkexec, finding no agent yet, would try a text agent of its own and
// fail on the one just being registered), and ends with the object.
class TextAgent {
public:
    // No desktop session, but a controlling terminal and pkttyagent.
    static bool Wanted();
    static bool HasDesktop();

    TextAgent();
    ~TextAgent();
    TextAgent(const TextAgent&) = delete;
    TextAgent& operator=(const TextAgent&) = delete;

private:
    QProcess agent_;
};

} // namespace quillon
