#pragma once

#include "engine/StartMode.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTabBar;

namespace quillon {

class ActivationDialog;
struct ActivationState;
class CurrentValuesReader;
class IniFile;
class Platform;
class ProfileEditor;
class NetworkMenuEntries;
class ProvidedProfileSettings;
class TrayController;

// The main window: the six profile tabs with their menu, the editor of the shown profile under
// them, the buttons that activate it, open the options and quit, and the status bar. The tray
// icon and the close rules are the tray controller's; reading current values is the reader's.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the start-up settings (legacy keys, tray hint, language, place, current tab) and
    // creates the profile sections that are missing. Started hidden (-h), the tray icon is shown
    // before the window is built, so that the tray host docks it meanwhile.
    explicit MainWindow(Platform& platform, StartMode mode = StartMode::Normal,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows this one opens; each may be left unset until it exists.
    // The progress dialog is made when it is first asked for; the activations it shows share
    // `state`.
    void SetProgressDialog(std::function<ActivationDialog&()> dialog, ActivationState& state);
    void SetAdditionalAddressesWindow(QWidget* window);
    // The scripts window is made on its first opening, from a library of its own.
    void SetScriptsWindow(std::function<QWidget&()> window);
    // The options window is made on its first opening.
    void SetOptionsWindow(std::function<QWidget&()> window);

    // Shows or hides the window and the tray icon as the start mode asks.
    void ShowForStartMode(StartMode mode);
    // A second start: the window comes back (from the tray too), restored, raised and active.
    void BringToFront();

    // Gives every control its text in the language of this base (0, 1000, ..., 10000).
    void ApplyLanguage(int base);

    // Loads the profile of `section` into the editor; without one, the current tab's.
    void LoadEditor(const QString& section = QString());
    // Writes the editor into `section` ("Fav": copies the shown profile's stored section).
    void SaveEditor(const QString& section);
    bool HasChanges() const;
    // The error of a start-up write that failed (legacy keys, missing sections), "" when none.
    const QString& StartupWriteError() const { return startupWriteError_; }
    // A side window stored `section`: when it is the shown profile, load it again and take the
    // focus to the tabs. Another profile is left alone so the shown one keeps its edits.
    void SideWindowStored(const QString& section);
    // The shown profile's number, as the side windows address its section.
    int CurrentProfile() const;
    QString CurrentSection() const;

    // The tab menu's Rename, the tray menu built afresh, the tab menu about to open, Quit.
    void RenameProfile();
    void RefillTrayMenu();
    void PrepareTabMenu();
    void Quit();

    QMenu* trayMenu() const;
    QMenu* tabMenu() const { return Tab_PopUp_; }
    QSystemTrayIcon* trayIcon() const;

signals:
    // "Quit", or a close that ends the program: whoever runs the event loop ends it.
    void programEndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building the window.
    void Arrange();
    void BuildWindow();
    void BuildRightPanel();
    void BuildStatusBar();
    void BuildTabMenu();
    void ConnectHandlers();
    void ReadStartupSettings();
    void KeepStartupWriteError(const std::function<void()>& write);

    // The tabs and their menu.
    void SwitchToTab(int index);
    void TabPressed(Qt::MouseButton button, bool doubleClick, const QPoint& position);
    void ClearProfile();
    void SaveAsFavorite();
    void LoadFavoriteIntoProfile();
    void ToggleShowInTray();

    // The buttons and the side windows.
    void OpenAdditionalAddresses();
    void OpenScripts();
    void ActivateShownProfile();
    void OpenOptions();
    void ActivateProfile(int profile);
    void ShowSideWindow(QWidget* window);

    // Showing, hiding and closing.
    void FillOnShow();
    void SaveOnHide();
    void SaveOnClose();

    Platform& platform_;
    std::function<ActivationDialog&()> progress_;
    ActivationState* activation_ = nullptr;
    QPointer<QWidget> additionalAddresses_;
    std::function<QWidget&()> scripts_;
    std::function<QWidget&()> options_;
    QString startupWriteError_;
    // The file as the start read it, for a first showing that is part of the start; dropped
    // once the event loop runs, after which every showing reads the file afresh.
    std::unique_ptr<IniFile> startSettings_;
    // The private settings.ini the last provided profile was applied from.
    std::unique_ptr<ProvidedProfileSettings> providedSettings_;

    QTabBar* tabsSet = nullptr;
    ProfileEditor* editor_ = nullptr;
    CurrentValuesReader* reader_ = nullptr;
    TrayController* tray_ = nullptr;
    NetworkMenuEntries* networkEntries_ = nullptr;
    QPushButton* btnActivate = nullptr;
    QPushButton* btnInfo = nullptr;
    QPushButton* btnClose = nullptr;
    QStatusBar* sbStatus = nullptr;
    QLabel* statusPanels_[3] = {};

    QMenu* Tab_PopUp_ = nullptr;
    QAction* Profile1 = nullptr;
    QAction* Rename1 = nullptr;
    QAction* ClearCurrentSettings1 = nullptr;
    QAction* SaveasFavorite1 = nullptr;
    QAction* LoadFavorite1 = nullptr;
    QAction* ShowinTray1 = nullptr;
};

} // namespace quillon
