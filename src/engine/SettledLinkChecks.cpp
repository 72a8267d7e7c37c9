#include "engine/SettledLinkChecks.h"

#include "platform/Platform.h"

#include <exception>

namespace quillon {

SettledLinkChecks::SettledLinkChecks(Platform& platform, int settleMs,
                                     std::function<bool()> activationUnderWay,
                                     std::function<void()> check)
    : platform_(platform),
      activationUnderWay_(std::move(activationUnderWay)),
      check_(std::move(check))
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] { Run(); });
}

SettledLinkChecks::~SettledLinkChecks() = default;

void SettledLinkChecks::Start(const std::function<void(const QString& reason)>& watchFailed)
{
    if (started_)
        return;
    started_ = true;
    try {
        links_ = platform_.WatchLinks([this] { CheckSoon(); });
    } catch (const std::exception& error) {
        watchFailed(QString::fromStdString(error.what()));
    }
    CheckSoon();
}

void SettledLinkChecks::CheckSoon()
{
    // Not restarted by later events: a steady stream of them still gets a check each period.
    if (!settle_.isActive())
        settle_.start();
}

void SettledLinkChecks::Run()
{
    // A backend that waits for its service runs the event loop meanwhile; a check that comes
    // due then, or during an activation, is only put off.
    if (checking_ || (activationUnderWay_ && activationUnderWay_())) {
        CheckSoon();
        return;
    }
    checking_ = true;
    check_();
    checking_ = false;
}

} // namespace quillon
