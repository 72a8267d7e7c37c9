#pragma once

#include <QObject>
#include <QString>

namespace quillon {

class MachineIdentity;

// Keeps the host name that an X11 window manager shows beside our windows' titles in step with
// the machine's. The manager takes it from each window's WM_CLIENT_MACHINE, which the toolkit
// writes once, when the window is made; after an activation renamed the machine it is written
// again. Elsewhere (Wayland, Windows, no display) nothing shows it and nothing is done.
class WindowHostName : public QObject {
    Q_OBJECT
public:
    explicit WindowHostName(MachineIdentity& identity, QObject* parent = nullptr);

    // Reads the host name on the next turn of the event loop and, when it changed, gives it to
    // every window of ours.
    void CheckSoon();

private:
    void Check();

    MachineIdentity& identity_;
    QString written_;
};

} // namespace quillon
