#pragma once

#include "engine/StartMode.h"

#include <QObject>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quillon {

// The tray icon and its menu of profiles, and the rules for what closing and minimising the
// main window do: minimised with a tray it hides into the tray; the close box minimises or ends
// the program as the user once chose; Quit ends it.
class TrayController : public QObject {
    Q_OBJECT
public:
    enum class CloseOrigin { CloseBox, QuitButton };

    // `activate` applies a profile picked in the menu; `saveOnClose` is the window's save point
    // before any close.
    TrayController(QWidget& window, std::function<void(int)> activate,
                   std::function<void()> saveOnClose);

    QSystemTrayIcon* icon() const { return icon_; }
    QMenu* menu() const { return menu_; }

    // Shows or hides the window and the tray icon as the start mode asks.
    void ShowForStartMode(StartMode mode);
    void SetIconVisible(bool visible);
    // Rebuilds the menu: the profiles shown in the tray, Quit and the window's own entry.
    void FillMenu();
    // The window comes back (from the tray too), restored, raised and active.
    void ShowWindow();
    // False when the close is held (the window minimises or the program ends by itself), true
    // when the toolkit may close the window.
    bool Close(CloseOrigin origin);
    // A state change of the window: minimised with a tray, it leaves only the icon.
    void WindowStateChanged();
    // The program is ending: no hide or close is a save point any more.
    bool Ending() const { return ending_; }
    void MarkEnding() { ending_ = true; }

signals:
    // Quit, or a close that ends the program: whoever runs the event loop ends it.
    void programEndRequested();

private:
    bool Usable() const;
    void ShowMenu();
    void EndProgram();

    QWidget& window_;
    std::function<void(int)> activate_;
    std::function<void()> saveOnClose_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    bool ending_ = false;
};

} // namespace quillon
