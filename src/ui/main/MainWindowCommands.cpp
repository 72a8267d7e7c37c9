#include "ui/main/MainWindow.h"

#include "engine/Activation.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/CurrentValuesReader.h"
#include "ui/main/ProfileEditor.h"
#include "ui/main/TrayController.h"
#include "ui/widgets/ErrorReport.h"
#include "ui/widgets/ProgramVersion.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace quillon {

namespace {

constexpr int kProfileCount = 6;
constexpr int kHintPause = 5000;

} // namespace

void MainWindow::ConnectHandlers()
{
    const ProfileEditor::Controls& c = editor_->controls();
    connect(tabsSet, &QTabBar::currentChanged, this, &MainWindow::tabsSetChange);
    tabsSet->installEventFilter(this);
    for (QToolButton* more : {c.btnMoreIP, c.btnMoreDNS, c.btnMoreWINS}) {
        connect(more, &QToolButton::clicked, this, &MainWindow::btnMoreIPClick);
    }
    connect(c.btnScript, &QPushButton::clicked, this, &MainWindow::btnScriptClick);
    connect(btnActivate, &QPushButton::clicked, this, &MainWindow::btnActivateClick);
    connect(btnInfo, &QPushButton::clicked, this, &MainWindow::btnInfoClick);
    connect(btnClose, &QPushButton::clicked, this, &MainWindow::btnCloseClick);
    connect(Tab_PopUp_, &QMenu::aboutToShow, this, &MainWindow::Tab_PopUpPopup);
    connect(Rename1, &QAction::triggered, this, &MainWindow::Rename1Click);
    connect(ClearCurrentSettings1, &QAction::triggered, this,
            &MainWindow::ClearCurrentSettings1Click);
    connect(SaveasFavorite1, &QAction::triggered, this, &MainWindow::SaveasFavorite1Click);
    connect(LoadFavorite1, &QAction::triggered, this, &MainWindow::LoadFavorite1Click);
    connect(ShowinTray1, &QAction::triggered, this, &MainWindow::ShowinTray1Click);
}

void MainWindow::ShowSideWindow(QWidget* window)
{
    if (window == nullptr) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::btnMoreIPClick()
{
    Reported(this, [&] {
        SaveSettings(CurrentSection());
        tabsSetChanges();
        ShowSideWindow(additionalAddresses_);
    });
}

void MainWindow::btnScriptClick()
{
    Reported(this, [&] {
        editor_->ChangesMade();
        SaveSettings(CurrentSection());
        tabsSetChanges();
        ShowSideWindow(scripts_);
    });
}

void MainWindow::btnActivateClick()
{
    Reported(this, [&] {
        if (editor_->HasChanges()) {
            SaveSettings(CurrentSection());
        }
        ActivateProfile(editor_->Profile());
    });
}

void MainWindow::ActivateProfile(int profile)
{
    if (progress_ == nullptr) {
        return;
    }
    TheActivationState().ProfileToActivate = QString::number(profile);
    QCoreApplication::processEvents();
    progress_->ShowAndRaise();
    StartActivationWorker(platform_, *progress_, SettingsPath(), StartMode::Normal);
}

void MainWindow::btnInfoClick()
{
    ShowSideWindow(options_);
}

void MainWindow::ShowForStartMode(StartMode mode)
{
    tray_->ShowForStartMode(mode);
}

void MainWindow::BringToFront()
{
    tray_->ShowWindow();
}

void MainWindow::TNA_PopUpProPopup()
{
    tray_->FillMenu();
}

QMenu* MainWindow::trayMenu() const
{
    return tray_->menu();
}

QSystemTrayIcon* MainWindow::trayIcon() const
{
    return tray_->icon();
}

void MainWindow::FormShow()
{
    statusPanels_[2]->setText(ProgramVersion());
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setToolTipDuration(kHintPause);
    }
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        for (int i = 0; i < kProfileCount; ++i) {
            tabsSet->setTabText(i, ReadProfileName(ini, QString::number(i)));
        }
        reader_->ShowStoredAdapters(ini);
        tabsSetChanges();
    });
    tabsSet->setFocus();
}

void MainWindow::FormHide()
{
    if (!tray_->Ending() && editor_->HasChanges()) {
        Reported(this, [&] { SaveSettings(CurrentSection()); });
    }
}

void MainWindow::SaveOnClose()
{
    try {
        SaveSettings(CurrentSection());
        IniFile ini(SettingsPath());
        IniBatch batch(ini);
        WriteIntegerSetting(ini, SettingKey::Top, y());
        WriteIntegerSetting(ini, SettingKey::Left, x());
        WriteIntegerSetting(ini, SettingKey::CurrentTab, editor_->Profile());
        batch.commit();
    } catch (const std::exception&) {
        QMessageBox::information(this, QStringLiteral("Quillon"),
                                 QStringLiteral("settings.ini ") + LangText(219));
    }
}

void MainWindow::btnCloseClick()
{
    tray_->Close(TrayController::CloseOrigin::QuitButton);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (tray_->Ending() || tray_->Close(TrayController::CloseOrigin::CloseBox)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
    if (event->type() == QEvent::WindowStateChange) {
        tray_->WindowStateChanged();
    }
}

} // namespace quillon
