#pragma once

#include "engine/KnownNetworks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSystemTrayIcon;

namespace quillon {

class NetworkArrivalWatch;
class Platform;

// What the tray says and does on arriving at a profile's network: asks in a notification whose
// click applies the profile, or applies it and says so.
class ArrivalNotices : public QObject {
    Q_OBJECT
public:
    ArrivalNotices(QSystemTrayIcon& icon, Platform& platform, const QString& settingsPath,
                   std::function<void(int)> activate, std::function<bool()> activationUnderWay,
                   QObject* parent);

    void Start();

signals:
    // A notification has been shown (also where the desktop has no tray to show it in).
    void shown(const QString& text);

private:
    void Arrived(int profile, const QString& name, ArrivalAction action);
    void Show(const QString& text);

    QSystemTrayIcon& icon_;
    std::function<void(int)> activate_;
    NetworkArrivalWatch* watch_;
    std::optional<int> offered_; // the profile the notification shown last offers
};

} // namespace quillon
