/*
 * Turns settled link changes into a fresh comparison of the stored profiles with the live adapter,
 * and reports either the result or the reason why there is none.
 */
#include "engine/LiveProfileWatch.h"

#include "settings/IniFile.h"

#include <exception>
#include <optional>

namespace quillon {

LiveProfileWatch::LiveProfileWatch(Platform& platform, QString settingsPath,
                                   std::function<bool()> activationUnderWay, QObject* parent)
    : QObject(parent),
      settingsPath_(std::move(settingsPath)),
      matcher_(platform),
      checks_(platform, kSettleMs, std::move(activationUnderWay), [this] { Check(); })
{
}

LiveProfileWatch::~LiveProfileWatch() = default;

void LiveProfileWatch::Start()
{
    checks_.Start([this](const QString& reason) { emit checkFailed(reason); });
}

void LiveProfileWatch::CheckSoon()
{
    checks_.CheckSoon();
}

void LiveProfileWatch::Check()
{
    std::optional<ProfileMatcher::Result> result;
    try {
        // The settings are opened anew for each check, so a profile saved since the last one is
        // compared as it now stands.
        result = matcher_.Check(IniFile(settingsPath_));
    } catch (const std::exception& error) {
        emit checkFailed(QString::fromStdString(error.what()));
        return;
    }
    emit checked(*result);
}

} // namespace quillon
