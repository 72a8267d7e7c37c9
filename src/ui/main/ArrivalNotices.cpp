/*
 * Turns the watch's arrival signal into tray notifications, and into activating a profile through
 * the callback given at construction. An arrival either applies the profile at once or leaves it
 * in offered_, where a click on the notification picks it up. Nothing is watched until Start is
 * called.
 */
#include "ui/main/ArrivalNotices.h"

#include "engine/NetworkArrivalWatch.h"
#include "lang/LangText.h"

#include <QSystemTrayIcon>

namespace quillon {

ArrivalNotices::ArrivalNotices(QSystemTrayIcon& icon, Platform& platform,
                               const QString& settingsPath, std::function<void(int)> activate,
                               std::function<bool()> activationUnderWay, QObject* parent)
    : QObject(parent),
      icon_(icon),
      activate_(std::move(activate)),
      watch_(new NetworkArrivalWatch(platform, settingsPath, std::move(activationUnderWay), this))
{
    connect(watch_, &NetworkArrivalWatch::arrived, this, &ArrivalNotices::Arrived);
    connect(&icon_, &QSystemTrayIcon::messageClicked, this, [this] {
        // Once: a second click on an old notification applies nothing.
        if (const std::optional<int> profile = std::exchange(offered_, std::nullopt))
            activate_(*profile);
    });
}

void ArrivalNotices::Start()
{
    watch_->Start();
}

void ArrivalNotices::Arrived(int profile, const QString& name, ArrivalAction action)
{
    if (action == ArrivalAction::Apply) {
        // Drops an offer from an earlier arrival; otherwise a click on this notice, which offers
        // nothing, would apply that older profile.
        offered_.reset();
        Show(LangText(Text::NetworkFoundApplied).arg(name));
        activate_(profile);
        return;
    }
    // A newer offer replaces an unanswered one, so a click applies the latest profile.
    offered_ = profile;
    Show(LangText(Text::NetworkFoundApplyQuestion).arg(name));
}

void ArrivalNotices::Show(const QString& text)
{
    icon_.showMessage(QStringLiteral("Quillon"), text, icon_.icon());
    emit shown(text);
}

} // namespace quillon
