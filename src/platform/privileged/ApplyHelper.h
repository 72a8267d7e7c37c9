#pragma once

#include "platform/privileged/ApplyChannel.h"
#include "platform/privileged/TextAgent.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QProcess;

namespace quillon {

// Runs quillon-apply-helper through pkexec, so that polkit authorizes the change (the desktop's
// agent asks when its rules say so; the action is org.quillon.apply). A refused or dismissed
// authorization, a helper that cannot be started or does not answer in time throws
// PlatformError with the reason; otherwise the codes of the steps come back. Within a session
// every request goes to one helper started through one pkexec, so that an activation asks at
// most once; outside one each request is a pkexec of its own.
class ApplyHelper : public ApplyChannel {
public:
    // The helper installed beside the program's own libexec folder, else (in a build tree) the
    // one beside the program; "" when there is none.
    static QString Find();
    // pkexec found in the system folders and a helper to run: the desktop way can be taken.
    static bool Available();

    explicit ApplyHelper(QString helperPath = Find());
    ~ApplyHelper();
    ApplyHelper(const ApplyHelper&) = delete;
    ApplyHelper& operator=(const ApplyHelper&) = delete;

    std::vector<ResultCode> Run(const ApplyRequest& request) const override;
    // The helper starts with the session's first request (nothing is asked before a change
    // needs it) and ends with the session. A refused authorization is the answer to every
    // later request of the session, without asking again. Sessions may nest.
    std::unique_ptr<ChangeSession> OpenSession() const override;
    // The helper checks an activation's request whole, as the apply service does.
    bool TakesWholeActivation() const override { return true; }
    // Headless on a terminal, polkit's text agent asks for this process from now on: for pkexec
    // and for the system services the program calls itself (NetworkManager) alike.
    void ServeTextAgent() const;

    // How long an answer may take: long enough to type a password into the agent's dialog.
    static constexpr std::chrono::seconds AnswerBound{120};

private:
    class Session;

    std::unique_ptr<QProcess> Start() const;
    void EndSession() const;

    QString helperPath_;
    mutable TextAgent textAgent_;
    mutable int sessions_ = 0;
    mutable std::unique_ptr<QProcess> sessionHelper_;
    mutable QString sessionRefusal_;
};

} // namespace quillon
