#pragma once

#include "engine/ProfileMatcher.h"
#include "engine/StartMode.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace quillon {

class ArrivalNotices;
class LiveProfileWatch;
class Platform;

// The tray icon and its menu of profiles, and the rules for what closing and minimising the
// main window do: minimised with a tray it hides into the tray; the close box minimises or ends
// the program as the user once chose; Quit ends it. Once the icon shows, its tool tip and look
// follow which profile the adapter's live state matches: the program's icon when one does, a
// greyed one when none does.
class TrayController : public QObject {
    Q_OBJECT
public:
    enum class CloseOrigin { CloseBox, QuitButton };

    // `activate` applies a profile picked in the menu; `saveOnClose` is the window's save point
    // before any close; `activationUnderWay` puts the tool tip's checks off while one runs.
    TrayController(QWidget& window, Platform& platform, std::function<void(int)> activate,
                   std::function<void()> saveOnClose, std::function<bool()> activationUnderWay);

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

    // The hint read from settings.ini at start, until the live state has been checked.
    void SetStartHint(const QString& hint);
    // Checks the live state again once the activation just started has ended.
    void CheckLiveStateSoon();
    // The hint (and the icon's look) in the language now in force.
    void ApplyTexts();

signals:
    // Quit, or a close that ends the program: whoever runs the event loop ends it.
    void programEndRequested();

private:
    bool Usable() const;
    void ShowMenu();
    void EndProgram();
    void WatchLiveState();
    void ShowLiveState(const ProfileMatcher::Result& result);

    QWidget& window_;
    std::function<void(int)> activate_;
    std::function<void()> saveOnClose_;
    std::function<bool()> activationUnderWay_;
    Platform& platform_;
    QSystemTrayIcon* icon_ = nullptr;
    QIcon matchedIcon_;
    QIcon unmatchedIcon_;
    LiveProfileWatch* live_ = nullptr;
    ArrivalNotices* arrivals_ = nullptr;
    std::optional<ProfileMatcher::Result> liveState_;
    QString startHint_;
    QString lastFailure_;
    QMenu* menu_ = nullptr;
    bool ending_ = false;
};

} // namespace quillon
