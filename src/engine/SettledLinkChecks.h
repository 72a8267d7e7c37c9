#pragma once

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace quillon {

class LinkWatch;
class Platform;

// Runs a check once the links have settled: soon after the start, then a moment after they
// change (a burst of events makes one check) or when asked. Checks run on the UI thread, never
// while one is under way or an activation runs; those are put off until they have ended.
class SettledLinkChecks {
public:
    // `activationUnderWay` tells whether an activation runs now (none given: never); `check`
    // handles its own errors.
    SettledLinkChecks(Platform& platform, int settleMs, std::function<bool()> activationUnderWay,
                      std::function<void()> check);
    ~SettledLinkChecks();

    // Starts watching the links and checks soon; idempotent. Links that cannot be watched are
    // told to `watchFailed`, and checks then run only when asked.
    void Start(const std::function<void(const QString& reason)>& watchFailed);
    // Checks once the burst this belongs to has settled.
    void CheckSoon();

private:
    void Run();

    Platform& platform_;
    std::function<bool()> activationUnderWay_;
    std::function<void()> check_;
    std::unique_ptr<LinkWatch> links_;
    QTimer settle_;
    bool started_ = false;
    bool checking_ = false;
};

} // namespace quillon
