#include "ui/main/TrayController.h"

#include "engine/LiveProfileWatch.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"
#include "ui/main/ArrivalNotices.h"
#include "ui/main/CloseQuestion.h"
#include "ui/main/ProfileFilesMenu.h"
#include "ui/main/TrayEntries.h"
#include "ui/widgets/AfterFirstPaint.h"
#include "ui/widgets/CompiledPicture.h"
#include "ui/widgets/ErrorReport.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace quillon {

namespace {

// The program's icon as the desktop shows a disabled one: no profile is in effect.
QIcon Greyed(const QIcon& icon)
{
    QIcon greyed;
    // The disabled look is drawn ahead at the common sizes and stored as the normal picture,
    // because a tray icon has no disabled state to ask for.
    for (const int size : {16, 22, 24, 32, 48, 64})
        greyed.addPixmap(icon.pixmap(QSize(size, size), QIcon::Disabled));
    return greyed;
}

// The program's hints break their lines with LF CR; a desktop's tool tip shows that CR as a blank
// at the start of the next line, and the blank before the break as nothing.
QString AsDesktopLines(QString text)
{
    return text.replace(QStringLiteral(" \n\r"), QStringLiteral("\n"))
        .replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
}

} // namespace

TrayController::TrayController(QWidget& window, Platform& platform,
                               std::function<void(int)> activate, std::function<void()> saveOnClose,
                               std::function<bool()> activationUnderWay)
    : QObject(&window),
      window_(window),
      activate_(std::move(activate)),
      saveOnClose_(std::move(saveOnClose)),
      activationUnderWay_(std::move(activationUnderWay)),
      platform_(platform),
      matchedIcon_(CompiledPng(QStringLiteral(":/quillon/icon.png"))),
      unmatchedIcon_(Greyed(matchedIcon_))
{
    icon_ = new QSystemTrayIcon(matchedIcon_, this);
    icon_->setObjectName(QStringLiteral("TNA"));
    menu_ = new QMenu(&window);
    menu_->setObjectName(QStringLiteral("TNA_PopUpPro"));
    window.setWindowIcon(icon_->icon());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::DoubleClick) {
                    ShowWindow();
                } else if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) {
                    ShowMenu();
                }
            });
}

void TrayController::SetIconVisible(bool visible)
{
    icon_->setVisible(visible);
    if (visible)
        WatchLiveState();
}

void TrayController::WatchLiveState()
{
    if (live_)
        return;
    live_ = new LiveProfileWatch(platform_, SettingsPath(), activationUnderWay_, this);
    connect(live_, &LiveProfileWatch::checked, this, &TrayController::ShowLiveState);
    connect(live_, &LiveProfileWatch::checkFailed, this, [this](const QString& reason) {
        // Said once: the same fault at every link event would only repeat itself.
        if (reason != lastFailure_)
            qWarning("Quillon: the tray cannot tell which profile is in effect: %s",
                     qPrintable(reason));
        lastFailure_ = reason;
        // What was seen last may no longer hold; the start hint claims nothing about the links.
        liveState_.reset();
        ApplyTexts();
    });
    arrivals_ = new ArrivalNotices(*icon_, platform_, SettingsPath(), activate_, activationUnderWay_,
                                   this);
    // Not before the event loop runs: the first look at the links waits for nothing at start.
    QTimer::singleShot(0, live_, [this] {
        live_->Start();
        arrivals_->Start();
    });
}

void TrayController::CheckLiveStateSoon()
{
    // Without a watch the request is dropped; the watch makes its own first check when it starts.
    if (live_)
        live_->CheckSoon();
}

void TrayController::SetStartHint(const QString& hint)
{
    startHint_ = hint;
    ApplyTexts();
}

void TrayController::ShowLiveState(const ProfileMatcher::Result& result)
{
    // Forgetting the last failure after a good check lets the same fault be logged again if it
    // returns.
    lastFailure_.clear();
    liveState_ = result;
    ApplyTexts();
}

void TrayController::ApplyTexts()
{
    if (!liveState_) {
        icon_->setToolTip(AsDesktopLines(startHint_));
        icon_->setIcon(matchedIcon_);
        return;
    }
    const std::optional<ProfileMatcher::Match>& match = liveState_->match;
    const QString state = match
        ? LangText(Text::ProfileOnAdapter).arg(match->profileName, liveState_->adapterName)
        : LangText(Text::NoProfileMatches);
    icon_->setToolTip(QStringLiteral("Quillon\n") + state);
    icon_->setIcon(match ? matchedIcon_ : unmatchedIcon_);
}

bool TrayController::Usable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && icon_->isVisible();
}

void TrayController::ShowForStartMode(StartMode mode)
{
    switch (mode) {
    case StartMode::Normal:
        // The window first: docking the icon waits on the tray host and the session bus, and
        // the window need not wait with it.
        window_.show();
        RunAfterFirstPaint(window_, [this] {
            // The program may have begun to end before the paint came; showing the icon now would
            // bring it back after EndProgram hid it.
            if (!ending_)
                SetIconVisible(true);
        });
        break;
    case StartMode::Hidden:
        SetIconVisible(true);
        if (!Usable()) {
            window_.showMinimized(); // without a tray a hidden window could never be reached again
        }
        break;
    case StartMode::Activate:
    case StartMode::ActivateSilent:
    case StartMode::Trial:
        // Hiding the icon does not start the watch, so these modes do not begin following the live
        // state here.
        SetIconVisible(false);
        window_.hide();
        break;
    }
}

void TrayController::FillMenu()
{
    menu_->clear();
    Reported(&window_, [&] {
        const IniFile ini(SettingsPath());
        for (const TrayEntry& entry : TrayEntries(ini)) {
            QAction* item = menu_->addAction(entry.name);
            item->setData(entry.profile);
            item->setCheckable(true);
            item->setChecked(entry.lastActive);
            const int profile = entry.profile;
            connect(item, &QAction::triggered, this, [this, profile] { activate_(profile); });
        }
        AddProvidedProfileItems(*menu_, activate_);
    });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(LangText(Text::Quit));
    quit->setObjectName(QStringLiteral("HideWindow2"));
    connect(quit, &QAction::triggered, this, &TrayController::EndProgram);
    QAction* showWindow = menu_->addAction(QStringLiteral("&Quillon"));
    showWindow->setObjectName(QStringLiteral("ShowWindow2"));
    QFont bold = showWindow->font();
    bold.setBold(true);
    showWindow->setFont(bold);
    menu_->setDefaultAction(showWindow);
    connect(showWindow, &QAction::triggered, this, &TrayController::ShowWindow);
}

void TrayController::ShowMenu()
{
    // Filled before it is placed, because the width used for centring comes from the entries.
    FillMenu();
    const QPoint click = QCursor::pos();
    menu_->popup(click - QPoint(menu_->sizeHint().width() / 2, 0));
}

void TrayController::ShowWindow()
{
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void TrayController::EndProgram()
{
    // The flag comes before the signal, so that whatever the signal sets off already sees Ending()
    // as true.
    ending_ = true;
    icon_->hide();
    emit programEndRequested();
}

bool TrayController::Close(CloseOrigin origin)
{
    // Saving comes before any decision, so each way out of this method has passed the save point.
    saveOnClose_();
    if (!window_.isVisible()) {
        EndProgram();
        return true;
    }
    Reported(&window_, [&] {
        IniFile ini(SettingsPath());
        // Asked only while no answer is stored; later closes read the saved choice.
        if (!HasSetting(ini, SettingKey::MinimizeNotExit)) {
            WriteBoolSetting(ini, SettingKey::MinimizeNotExit, AskMinimizeOrExit(&window_));
        }
    });
    const IniFile ini(SettingsPath());
    // The origin is tested first: the quit button ends the program even when the setting says to
    // minimise.
    if (origin == CloseOrigin::CloseBox
        && ReadBoolSetting(ini, SettingKey::MinimizeNotExit, SettingDefault::Other)) {
        window_.showMinimized(); // with a tray, WindowStateChanged hides the window into it
    } else {
        EndProgram();
    }
    // The window stays open in both cases; if the program is ending, the receiver of
    // programEndRequested finishes it.
    return false;
}

void TrayController::WindowStateChanged()
{
    // Without a usable tray the window stays an ordinary minimised one, which the user can still
    // restore.
    if (window_.isMinimized() && Usable()) {
        // Hidden after the state change has been handled; only the tray icon remains.
        QTimer::singleShot(0, this, [this] {
            // The user may have restored the window in the meantime, and it must not vanish then.
            if (window_.isMinimized()) {
                window_.hide();
            }
        });
    }
}

} // namespace quillon
