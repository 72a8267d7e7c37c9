#pragma once

#include "engine/KnownNetworks.h"
#include "engine/SettledLinkChecks.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace quillon {

class Platform;

// Tells when an adapter arrives at a network that a profile belongs to: looked at when started
// and a moment after the links change (a link comes up, its gateway changes). Each arrival is
// told once, at most once a minute per adapter (a flapping link), never during an activation
// (put off until it has ended), not for a profile already in effect, not for one whose arrival
// action is "nothing", and not at all while the Options leave recognising networks off.
class NetworkArrivalWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 500;
    static constexpr qint64 kFlapMs = 60000;

    // `activationUnderWay` tells whether an activation or a trial runs now (none given: never).
    NetworkArrivalWatch(Platform& platform, QString settingsPath,
                        std::function<bool()> activationUnderWay = {}, QObject* parent = nullptr);
    ~NetworkArrivalWatch() override;

    // Starts watching the links and looks soon. Idempotent.
    void Start();

signals:
    void arrived(int profile, const QString& profileName, ArrivalAction action);

private:
    void Check();
    void CheckNetworks();
    bool ProfileIsInEffect(const IniFile& ini, int profile) const;

    Platform& platform_;
    QString settingsPath_;
    SettledLinkChecks checks_;
    QMap<QString, QString> networkSeen_; // adapter -> what identified the network seen last
    QMap<QString, QElapsedTimer> lastArrival_; // adapter -> since its last told arrival
};

} // namespace quillon
