#pragma once

#include "engine/KnownNetworks.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace quillon {

class Platform;

// The tab menu's entries for the networks a profile belongs to: remember the network its
// adapter is on now, forget them all, and what to do on arriving at one.
class NetworkMenuEntries : public QObject {
    Q_OBJECT
public:
    NetworkMenuEntries(QMenu& menu, Platform& platform, std::function<QString()> currentSection,
                       QWidget& window);

    void ApplyTexts();
    // Before the menu shows: the entries of the current profile as settings.ini has them.
    void Prepare();

private:
    void RememberNetworkHere();
    void ForgetNetworks();
    void SetArrivalAction(ArrivalAction action);

    Platform& platform_;
    std::function<QString()> currentSection_;
    QWidget& window_;
    QAction* BelongsToNetwork1 = nullptr;
    QAction* ForgetNetworks1 = nullptr;
    QMenu* OnArrival1 = nullptr;
    QAction* OnArrivalAsk1 = nullptr;
    QAction* OnArrivalApply1 = nullptr;
    QAction* OnArrivalNothing1 = nullptr;
};

} // namespace quillon
