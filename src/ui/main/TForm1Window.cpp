/*
 * Drives the main window's tray icon, tray menu, tab menu and closing. Both the close box and the
 * quit button lead to CloseHandling, which saves first and then either minimises the window or
 * calls EndProgram. EndProgram sets ending_, after which close and hide events pass without saving
 * or asking. The menu and close handlers read the settings file at the time of use, so they follow
 * what was last written there.
 */
#include "ui/main/TForm1.h"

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

void TForm1::SetTrayIconVisible(bool visible)
{
    TNA_->setVisible(visible);
}

bool TForm1::TrayUsable() const
{
    // Both conditions count: a desktop with a tray is no way back to a hidden window while the
    // icon itself is not shown.
    return QSystemTrayIcon::isSystemTrayAvailable() && TNA_->isVisible();
}

void TForm1::ShowForStartMode(StartMode mode)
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

void TForm1::BringToFront()
{
    ShowWindow1Click();
}

void TForm1::TNA_PopUpProPopup()
{
    // The menu is rebuilt at each opening; clear() also deletes the actions the menu owns, and
    // their connections go with them.
    TNA_PopUpPro_->clear();
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        for (const TrayEntry& entry : TrayEntries(ini)) {
            QAction* item = TNA_PopUpPro_->addAction(entry.name);
            item->setData(entry.profile);
            item->setCheckable(true);
            item->setChecked(entry.lastActive);
            // Copied because the entry belongs to a list that is gone once the loop ends, long
            // before the action is triggered.
            const int profile = entry.profile;
            connect(item, &QAction::triggered, this, [this, profile] { ActivateProfile(profile); });
        }
    });
    TNA_PopUpPro_->addSeparator();
    QAction* quit = TNA_PopUpPro_->addAction(LangText(6));
    quit->setObjectName(QStringLiteral("HideWindow2"));
    connect(quit, &QAction::triggered, this, &TForm1::HideWindow1Click);
    QAction* showWindow = TNA_PopUpPro_->addAction(QStringLiteral("&Quillon"));
    showWindow->setObjectName(QStringLiteral("ShowWindow2"));
    QFont bold = showWindow->font();
    bold.setBold(true);
    showWindow->setFont(bold);
    TNA_PopUpPro_->setDefaultAction(showWindow);
    connect(showWindow, &QAction::triggered, this, &TForm1::ShowWindow1Click);
}

void TForm1::ShowTrayMenu()
{
    TNA_PopUpProPopup();
    const QPoint click = QCursor::pos();
    // Centres the menu on the pointer: with a width of 120 and a click at x = 500 its left edge is
    // at 440. The size hint depends on the entries, so the menu has to be filled first.
    TNA_PopUpPro_->popup(click - QPoint(TNA_PopUpPro_->sizeHint().width() / 2, 0));
}

void TForm1::EndProgram()
{
    // Set before the signal goes out, so that a close event it causes is accepted at once by
    // closeEvent.
    ending_ = true;
    TNA_->hide();
    emit programEndRequested();
}

void TForm1::HideWindow1Click()
{
    EndProgram();
}

void TForm1::ShowWindow1Click()
{
    showNormal();
    raise();
    activateWindow();
}

void TForm1::TNADblClick()
{
    ShowWindow1Click();
}

void TForm1::Tab_PopUpPopup()
{
    Reported(this, [&] {
        // Pending edits are written before the file is read again for the tick.
        if (changes_) {
            SaveSettings(CurrentSection());
        }
        const IniFile ini(SettingsPath());
        ShowinTray1->setChecked(ini.readBool(CurrentSection(), kShowInTray, false));
    });
    Profile1->setText(LangText(327) + QStringLiteral(" #: ") + CurrentSection());
}

void TForm1::ShowinTray1Click()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        // Flips the stored value; a missing key counts as false, so the first click writes true.
        ini.writeBool(CurrentSection(), kShowInTray, !ini.readBool(CurrentSection(), kShowInTray, false));
    });
}

void TForm1::tabsSetMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint& position)
{
    // tabAt gives -1 beside the tabs. A right press on another tab only selects it, even as part
    // of a double click.
    const int tab = tabsSet->tabAt(position);
    if (tab >= 0 && tab != tabsSet->currentIndex() && button == Qt::RightButton) {
        tabsSet->setCurrentIndex(tab); // the menu that opens next is about this tab
    } else if (doubleClick) {
        Rename1Click();
    }
}

void TForm1::FormHide()
{
    // A hide while the program ends saves nothing, and any other hide saves only when there are
    // changes.
    if (!ending_ && changes_) {
        Reported(this, [&] { SaveSettings(CurrentSection()); });
    }
}

void TForm1::SaveOnClose()
{
    // A failed save is shown to the user but not passed on, so CloseHandling carries on with the
    // close. An exception also skips the commit of the position and tab.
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

bool TForm1::CloseHandling(CloseOrigin origin)
{
    SaveOnClose();
    // Qt counts a minimised window as visible, so this branch is for one that is hidden, where
    // minimising would make no sense.
    if (!isVisible()) {
        EndProgram();
        return true;
    }
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        // The answer is stored, so the question comes up only while the key is absent.
        if (!ini.valueExists(kSettingsSection, kMinimizeNotExit)) {
            ini.writeBool(kSettingsSection, kMinimizeNotExit, AskMinimizeOrExit(this));
        }
    });
    const IniFile ini(SettingsPath());
    // Only the close box follows the stored choice; the quit button ends the program whatever it
    // says.
    if (origin == CloseOrigin::CloseBox && ini.readBool(kSettingsSection, kMinimizeNotExit, true)) {
        showMinimized(); // with a tray, changeEvent hides the window into it
    } else {
        EndProgram();
    }
    // Also false after EndProgram: the close event is then ignored, and ending is left to the
    // receiver of programEndRequested.
    return false;
}

bool TForm1::FormClose()
{
    return CloseHandling(CloseOrigin::CloseBox);
}

void TForm1::btnCloseClick()
{
    CloseHandling(CloseOrigin::QuitButton);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (ending_ || FormClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // only the program's own show counts here.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TForm1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        FormHide();
    }
}

void TForm1::changeEvent(QEvent* event)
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
