#include "engine/LiveProfileWatch.h"

#include "platform/Platform.h"
#include "settings/IniFile.h"

#include <exception>

namespace quillon {

LiveProfileWatch::LiveProfileWatch(Platform& platform, QString settingsPath,
                                   std::function<bool()> activationUnderWay, QObject* parent)
    : QObject(parent),
      platform_(platform),
      settingsPath_(std::move(settingsPath)),
      activationUnderWay_(std::move(activationUnderWay)),
      matcher_(platform)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &LiveProfileWatch::Check);
}

LiveProfileWatch::~LiveProfileWatch() = default;

void LiveProfileWatch::Start()
{
    if (started_)
        return;
    started_ = true;
    try {
        links_ = platform_.WatchLinks([this] { CheckSoon(); });
    } catch (const std::exception& error) {
        emit checkFailed(QString::fromStdString(error.what()));
    }
    CheckSoon();
}

void LiveProfileWatch::CheckSoon()
{
    // Not restarted by later events: a steady stream of them still gets a check each period.
    if (!settle_.isActive())
        settle_.start();
}

void LiveProfileWatch::Check()
{
    // A backend that waits for its service runs the event loop meanwhile; a check that comes
    // due then, or during an activation, is only put off.
    if (checking_ || (activationUnderWay_ && activationUnderWay_())) {
        CheckSoon();
        return;
    }
    checking_ = true;
    try {
        const ProfileMatcher::Result result = matcher_.Check(IniFile(settingsPath_));
        checking_ = false;
        emit checked(result);
    } catch (const std::exception& error) {
        checking_ = false;
        emit checkFailed(QString::fromStdString(error.what()));
    }
}

} // namespace quillon
