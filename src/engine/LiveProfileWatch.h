#pragma once

#include "engine/ProfileMatcher.h"
#include "engine/SettledLinkChecks.h"

#include <QObject>
#include <QString>

#include <functional>

namespace quillon {

class Platform;

// Keeps track of which profile the live state of the last activated profile's adapter
// matches: checked once when started, then again a moment after the links change (a burst of
// events makes one check) and after an activation. Checks run on the UI thread, never while an
// activation is under way; they wait until it has ended.
class LiveProfileWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 200;

    // `activationUnderWay` tells whether an activation runs now (none given: never).
    LiveProfileWatch(Platform& platform, QString settingsPath,
                     std::function<bool()> activationUnderWay = {}, QObject* parent = nullptr);
    ~LiveProfileWatch() override;

    // Starts watching the links and checks soon. Idempotent.
    void Start();
    // Checks once the burst this belongs to has settled.
    void CheckSoon();

signals:
    void checked(const ProfileMatcher::Result& result);
    // The adapters could not be read or the links not watched; the last result may be stale.
    void checkFailed(const QString& reason);

private:
    void Check();

    QString settingsPath_;
    ProfileMatcher matcher_;
    SettledLinkChecks checks_;
};

} // namespace quillon
