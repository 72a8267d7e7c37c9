/*
 * Handles the tray icon, its menu, the tab menu and the ways the window is shown, hidden and
 * closed. Closing goes from closeEvent or the quit button into CloseHandling, which saves and then
 * either minimizes or ends the program. The flag ending_ ties these paths together: once
 * EndProgram has set it, closeEvent accepts at once and FormHide no longer writes. Minimizing
 * leads through changeEvent to hiding, but only while a tray icon can bring the window back.
 */
#include "ui/main/MainWindow.h"

#include "lang/LangText.h"
#include "settings/GlobalSettings.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "ui/main/CloseQuestion.h"
#include "ui/main/ErrorReport.h"
#include "ui/main/TrayEntries.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>

namespace quillon {

namespace {

const QString kMinimizeNotExit = QStringLiteral("MinimizeNotExit");
const QString kShowInTray = QStringLiteral("ShowInTray");

} // namespace

void MainWindow::SetTrayIconVisible(bool visible)
{
    TNA_->setVisible(visible);
}

// Needs both a desktop that has a tray and an icon that is switched on. If either is missing, a
// minimized window stays minimized and is not hidden.
bool MainWindow::TrayUsable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && TNA_->isVisible();
}

void MainWindow::ShowForStartMode(StartMode mode)
{
    switch (mode) {
    case StartMode::Normal:
        SetTrayIconVisible(true);
        show();
        break;
    case StartMode::Hidden:
        SetTrayIconVisible(true);
        if (!TrayUsable()) {
            showMinimized(); // without a tray a hidden window could never be reached again
        }
        break;
    case StartMode::Activate:
    case StartMode::ActivateSilent:
        SetTrayIconVisible(false);
        hide();
        break;
    }
}

void MainWindow::BringToFront()
{
    ShowWindow1Click();
}

// Rebuilds the menu from the file each time, so names and the mark on the last active profile are
// current. The quit and show entries are added outside the Reported block, as they need nothing
// from settings.ini.
void MainWindow::TNA_PopUpProPopup()
{
    TNA_PopUpPro_->clear();
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        for (const TrayEntry& entry : TrayEntries(ini)) {
            QAction* item = TNA_PopUpPro_->addAction(entry.name);
            item->setData(entry.profile);
            item->setCheckable(true);
            item->setChecked(entry.lastActive);
            // Copied because the lambda runs long after the loop's entry is gone.
            const int profile = entry.profile;
            connect(item, &QAction::triggered, this, [this, profile] { ActivateProfile(profile); });
        }
    });
    TNA_PopUpPro_->addSeparator();
    QAction* quit = TNA_PopUpPro_->addAction(LangText(6));
    quit->setObjectName(QStringLiteral("HideWindow2"));
    connect(quit, &QAction::triggered, this, &MainWindow::HideWindow1Click);
    QAction* showWindow = TNA_PopUpPro_->addAction(QStringLiteral("&Quillon"));
    showWindow->setObjectName(QStringLiteral("ShowWindow2"));
    QFont bold = showWindow->font();
    bold.setBold(true);
    showWindow->setFont(bold);
    TNA_PopUpPro_->setDefaultAction(showWindow);
    connect(showWindow, &QAction::triggered, this, &MainWindow::ShowWindow1Click);
}

// The menu is filled before its width is asked for, since the entries determine it. It opens
// centred on the pointer: with the pointer at x 500 and a width of 120, its left edge is at 440.
void MainWindow::ShowTrayMenu()
{
    TNA_PopUpProPopup();
    const QPoint click = QCursor::pos();
    TNA_PopUpPro_->popup(click - QPoint(TNA_PopUpPro_->sizeHint().width() / 2, 0));
}

// The flag has to be set before the signal, so that a close event caused by ending the program is
// accepted without saving or asking again.
void MainWindow::EndProgram()
{
    ending_ = true;
    TNA_->hide();
    emit programEndRequested();
}

void MainWindow::HideWindow1Click()
{
    EndProgram();
}

void MainWindow::ShowWindow1Click()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::TNADblClick()
{
    ShowWindow1Click();
}

// Pending edits are stored first, so the menu's commands find the profile in the file as the
// editor shows it.
void MainWindow::Tab_PopUpPopup()
{
    Reported(this, [&] {
        if (changes_) {
            SaveSettings(CurrentSection());
        }
        const IniFile ini(SettingsPath());
        ShowinTray1->setChecked(ini.readBool(CurrentSection(), kShowInTray, false));
    });
    Profile1->setText(LangText(327) + QStringLiteral(" #: ") + CurrentSection());
}

// Flips the stored value and does not look at the action's check mark. A missing key counts as
// false, so the first use writes true.
void MainWindow::ShowinTray1Click()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        ini.writeBool(CurrentSection(), kShowInTray,
                      !ini.readBool(CurrentSection(), kShowInTray, false));
    });
}

void MainWindow::tabsSetMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint& position)
{
    const int tab = tabsSet->tabAt(position);
    // tabAt gives -1 beside the tabs, and such a click changes no tab.
    if (tab >= 0 && tab != tabsSet->currentIndex() && button == Qt::RightButton) {
        tabsSet->setCurrentIndex(tab); // the menu that opens next is about this tab
    } else if (doubleClick) {
        Rename1Click();
    }
}

void MainWindow::FormHide()
{
    if (!ending_ && changes_) {
        Reported(this, [&] { SaveSettings(CurrentSection()); });
    }
}

// Saves the profile whether or not it was changed, then the window's place and tab in one batch. A
// failure at any step skips the commit and ends in a message, so the caller can go on closing.
void MainWindow::SaveOnClose()
{
    try {
        SaveSettings(CurrentSection());
        IniFile ini(SettingsPath());
        IniBatch batch(ini);
        ini.writeInteger(kSettingsSection, QStringLiteral("Top"), y());
        ini.writeInteger(kSettingsSection, QStringLiteral("Left"), x());
        ini.writeInteger(kSettingsSection, QStringLiteral("CurrentTab"), shownTab_);
        batch.commit();
    } catch (const std::exception&) {
        QMessageBox::information(this, QStringLiteral("Quillon"),
                                 QStringLiteral("settings.ini ") + LangText(219));
    }
}

// Returns true only when the window was not visible, which lets closeEvent accept. A visible
// window gets false even when the program ends, because the end then comes from
// programEndRequested.
bool MainWindow::CloseHandling(CloseOrigin origin)
{
    SaveOnClose();
    if (!isVisible()) {
        EndProgram();
        return true;
    }
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        // Asks only while no answer is stored; later closes follow the stored one.
        if (!ini.valueExists(kSettingsSection, kMinimizeNotExit)) {
            ini.writeBool(kSettingsSection, kMinimizeNotExit, AskMinimizeOrExit(this));
        }
    });
    const IniFile ini(SettingsPath());
    // The quit button ends the program whatever the answer was. For the close box, a missing
    // answer counts as true and minimizes.
    if (origin == CloseOrigin::CloseBox && ini.readBool(kSettingsSection, kMinimizeNotExit, true)) {
        showMinimized(); // with a tray, changeEvent hides the window into it
    } else {
        EndProgram();
    }
    return false;
}

bool MainWindow::FormClose()
{
    return CloseHandling(CloseOrigin::CloseBox);
}

void MainWindow::btnCloseClick()
{
    CloseHandling(CloseOrigin::QuitButton);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ending_ || FormClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimized window;
    // only showings by the program load the data.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        FormHide();
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayUsable()) {
        // Hidden after the state change has been handled; only the tray icon remains.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the window may have been restored before the timer fired.
            if (isMinimized()) {
                hide();
            }
        });
    }
}

} // namespace quillon
