#pragma once

#include <QObject>

class QWidget;

namespace quillon {

struct ActivationOutcome;
struct ActivationState;
class Platform;

// After a successful activation from the window or the tray, offers once per profile to
// remember the network its adapter is on: only for a profile that knows no network yet, on a
// network that something identifies and that no profile knows, and while the Options recognise
// networks.
class NetworkOffer : public QObject {
    Q_OBJECT
public:
    NetworkOffer(Platform& platform, QWidget& window);

    void AfterActivation(const ActivationState& state, const ActivationOutcome& outcome);

private:
    Platform& platform_;
    QWidget& window_;
};

} // namespace quillon
