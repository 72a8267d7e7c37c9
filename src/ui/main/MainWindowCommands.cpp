#include "ui/main/MainWindow.h"

#include "engine/Activation.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"
#include "transfer/ProvidedActivation.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/CurrentValuesReader.h"
#include "ui/main/ProfileEditor.h"
#include "ui/main/ProfileFilesMenu.h"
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
// In milliseconds; FillOnShow sets it on every child widget.
constexpr int kHintPause = 5000;

} // namespace

void MainWindow::ConnectHandlers()
{
    const ProfileEditor::Controls& c = editor_->controls();
    connect(tabsSet, &QTabBar::currentChanged, this, &MainWindow::SwitchToTab);
    tabsSet->installEventFilter(this);
    for (QToolButton* more : {c.btnMoreIP, c.btnMoreDNS, c.btnMoreWINS}) {
        connect(more, &QToolButton::clicked, this, &MainWindow::OpenAdditionalAddresses);
    }
    connect(c.btnScript, &QPushButton::clicked, this, &MainWindow::OpenScripts);
    connect(btnActivate, &QPushButton::clicked, this, &MainWindow::ActivateShownProfile);
    connect(btnInfo, &QPushButton::clicked, this, &MainWindow::OpenOptions);
    connect(btnClose, &QPushButton::clicked, this, &MainWindow::Quit);
    connect(Tab_PopUp_, &QMenu::aboutToShow, this, &MainWindow::PrepareTabMenu);
    connect(Rename1, &QAction::triggered, this, &MainWindow::RenameProfile);
    connect(ClearCurrentSettings1, &QAction::triggered, this, &MainWindow::ClearProfile);
    connect(SaveasFavorite1, &QAction::triggered, this, &MainWindow::SaveAsFavorite);
    connect(LoadFavorite1, &QAction::triggered, this, &MainWindow::LoadFavoriteIntoProfile);
    connect(ShowinTray1, &QAction::triggered, this, &MainWindow::ToggleShowInTray);
    new ProfileFilesMenu(*Tab_PopUp_, *this, platform_,
                         {[this] {
                              if (editor_->HasChanges())
                                  SaveEditor(CurrentSection());
                          },
                          [this] { return CurrentProfile(); },
                          [this] {
                              FillOnShow();
                              RefillTrayMenu();
                          },
                          [this](int profile) { ActivateProfile(profile); }});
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

// Edits are stored before the side window opens, because SideWindowStored loads the shown profile
// again and would drop unsaved ones.
void MainWindow::OpenAdditionalAddresses()
{
    Reported(this, [&] {
        SaveEditor(CurrentSection());
        LoadEditor();
        ShowSideWindow(additionalAddresses_);
    });
}

void MainWindow::OpenScripts()
{
    Reported(this, [&] {
        editor_->ChangesMade();
        SaveEditor(CurrentSection());
        LoadEditor();
        // Called inside Reported because the function may make the window at this point, and that
        // can fail.
        if (scripts_)
            ShowSideWindow(&scripts_());
    });
}

// The worker is given the path of the file, not the editor's contents, so edits must be stored
// first. If saving throws, the activation is not started.
void MainWindow::ActivateShownProfile()
{
    Reported(this, [&] {
        if (editor_->HasChanges()) {
            SaveEditor(CurrentSection());
        }
        ActivateProfile(editor_->Profile());
    });
}

void MainWindow::ActivateProfile(int profile)
{
    if (!progress_) {
        return;
    }
    const QString number = QString::number(profile);
    QString settings = SettingsPath();
    // A provided profile is applied from a private copy; never the copy a running one reads.
    if (profile >= kProfileCount && !activation_->Running) {
        QString problem;
        providedSettings_ =
            ProvidedProfileSettings::Prepare(settings, number, platform_.adapters(), problem);
        if (!providedSettings_) {
            QMessageBox::warning(this, QStringLiteral("Quillon"), problem);
            return;
        }
        settings = providedSettings_->path();
    }
    QCoreApplication::processEvents();
    ActivationDialog& progress = progress_();
    progress.ShowAndRaise();
    StartActivationWorker(platform_, progress, *activation_, {settings, number, StartMode::Normal});
    tray_->CheckLiveStateSoon();
}

void MainWindow::OpenOptions()
{
    if (options_)
        ShowSideWindow(&options_());
}

void MainWindow::ShowForStartMode(StartMode mode)
{
    tray_->ShowForStartMode(mode);
}

void MainWindow::BringToFront()
{
    tray_->ShowWindow();
}

void MainWindow::RefillTrayMenu()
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

// Runs on each showing by the program, so changes made to the file while the window was hidden
// appear.
void MainWindow::FillOnShow()
{
    statusPanels_[2]->setText(ProgramVersion());
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setToolTipDuration(kHintPause);
    }
    Reported(this, [&] {
        // The first showing during the start takes over the kept object, which leaves
        // startSettings_ null; later showings read the file anew. The local pointer frees the
        // object in either case.
        const std::unique_ptr<const IniFile> ini =
            startSettings_ ? std::move(startSettings_) : std::make_unique<IniFile>(SettingsPath());
        for (int i = 0; i < kProfileCount; ++i) {
            tabsSet->setTabText(i, ReadProfileName(*ini, QString::number(i)));
        }
        reader_->ShowStoredAdapters(*ini);
        editor_->LoadFrom(*ini);
    });
    tabsSet->setFocus();
}

// Writes only when there are edits, and not at all once the program is ending.
void MainWindow::SaveOnHide()
{
    if (!tray_->Ending() && editor_->HasChanges()) {
        Reported(this, [&] { SaveEditor(CurrentSection()); });
    }
}

void MainWindow::SaveOnClose()
{
    try {
        SaveEditor(CurrentSection());
        IniFile ini(SettingsPath());
        IniBatch batch(ini);
        WriteIntegerSetting(ini, SettingKey::Top, y());
        WriteIntegerSetting(ini, SettingKey::Left, x());
        WriteIntegerSetting(ini, SettingKey::CurrentTab, editor_->Profile());
        batch.commit();
    } catch (const std::exception&) {
        QMessageBox::information(this, QStringLiteral("Quillon"),
                                 QStringLiteral("settings.ini ") + LangText(Text::CouldNotBeSaved));
    }
}

void MainWindow::Quit()
{
    tray_->Close(TrayController::CloseOrigin::QuitButton);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ending is tested first, so a close event during the program's end does not start Close, with
    // its saving, a second time.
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
        FillOnShow();
    }
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimizing by the window system gives a spontaneous event and saves nothing; a hide by the
    // program does.
    if (!event->spontaneous()) {
        SaveOnHide();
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
