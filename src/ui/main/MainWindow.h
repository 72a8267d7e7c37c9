#pragma once

#include "engine/StartMode.h"
#include "ui/main/OctetRowBox.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QSystemTrayIcon;
class QTabBar;
class QToolButton;

namespace quillon {

class DropDownBox;
class IniFile;
class Platform;
class ActivationDialog;
struct ShownProfile;

// The main window: one of the six profiles at a time, chosen with the tabs. It keeps no copy of
// a profile: loading reads the tab's section of settings.ini into the controls, saving writes the
// controls back, at fixed save points. It also owns the tray icon and its menu.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Reads the start-up settings (legacy keys, tray hint, language, place, current tab) and
    // creates the profile sections that are missing.
    explicit MainWindow(Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows this one opens; each may be left unset until it exists.
    void SetProgressDialog(ActivationDialog* dialog);
    void SetAdditionalAddressesWindow(QWidget* window);
    void SetScriptsWindow(QWidget* window);
    void SetOptionsWindow(QWidget* window);

    // Shows or hides the window and the tray icon as the start mode asks.
    void ShowForStartMode(StartMode mode);
    void SetTrayIconVisible(bool visible);
    // A second start: the window comes back (from the tray too), restored, raised and active.
    void BringToFront();

    // Gives every control its text in the language of this base (0, 1000, ..., 10000).
    void ApplyLanguage(int base);

    // Loads the profile of `section` into the controls; without one, the current tab's.
    void tabsSetChanges(const QString& section = QString());
    // Writes the controls into the shown tab's section ("Fav": copies the stored section).
    void SaveSettings(const QString& section);
    void ChangesMade();
    bool HasChanges() const { return changes_; }
    // The error of a start-up write that failed (legacy keys, missing sections), "" when none.
    const QString& StartupWriteError() const { return startupWriteError_; }
    // A side window stored `section`: when it is the shown profile, load it again and take the
    // focus to the tabs. Another profile is left alone so the shown one keeps its edits.
    void SideWindowStored(const QString& section);
    // The shown profile's number, as the side windows address its section.
    int CurrentProfile() const { return shownTab_; }
    QString CurrentSection() const { return QString::number(shownTab_); }

    // Handlers, by the controls and events that start them.
    void tabsSetChanging();
    void tabsSetChange(int index);
    void tabsSetMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint& position);
    void radautoipClick();
    void radsetipClick();
    void lblIP1KeyDown();
    void ClearIPFields(const QString& labelName);
    void Rename1Click();
    void ClearCurrentSettings1Click();
    void btnMoreIPClick();
    void btnScriptClick();
    void btnActivateClick();
    void btnZeilenRefreshClick();
    void btnInfoClick();
    void btnCloseClick();
    void WidenDropDown(QComboBox& box);
    void FormShow();

    void btnGetIPClick();
    void btnGetDNSClick();
    void lblComputerNameDblClick();
    void lblWorkgroupDblClick();
    void lblDNSDomainDblClick();
    void lblPrinterDblClick();
    void cboxPrinterDropDown();
    void lblScriptDblClick();
    void txtComputerNameChange();
    void txtWorkgroupChange();
    void SaveasFavorite1Click();
    void LoadFavorite1Click();
    void btnFavIPClick();
    void btnFavDNSClick();
    void setFavIP();
    void setFavDNS();

    void TNA_PopUpProPopup();
    void ActivateProfile(int profile);
    void HideWindow1Click();
    void ShowWindow1Click();
    void TNADblClick();
    void Tab_PopUpPopup();
    void ShowinTray1Click();
    void FormHide();
    // The close box: false when the close is held (the window minimises or the program ends
    // by itself), true when the toolkit may close the window.
    bool FormClose();

    QMenu* trayMenu() const { return TNA_PopUpPro_; }
    QMenu* tabMenu() const { return Tab_PopUp_; }
    QSystemTrayIcon* trayIcon() const { return TNA_; }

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
    enum class CloseOrigin { CloseBox, QuitButton };

    // Building the window.
    void BuildWindow();
    QWidget* BuildPage(QWidget* parent);
    void BuildAdditionalGroup(QWidget* page);
    void BuildRightPanel();
    void BuildStatusBar();
    void BuildTabMenu();
    void BuildTray();
    void ConnectHandlers();
    void WatchChangeTriggers();
    void ApplyTexts();
    void ReadStartupSettings();
    void KeepStartupWriteError(const std::function<void()>& write);

    // Loading and saving.
    ShownProfile CollectShownProfile() const;
    void ShowScriptLabel(const QString& before, const QString& after);
    void ColourMoreButtons(const QString& ipList, const QString& gatewayList,
                           const QString& dnsList, const QString& winsList);
    void SelectPrinterItem(const QString& name);
    void SetAdapterItems(const QStringList& items);
    void SetRadio(QRadioButton* button, bool selected);
    void ShowSideWindow(QWidget* window);

    // Current values.
    void ShowAdapterError(const std::exception& error);
    void FilterField(QLineEdit* field, bool allowSpace);
    void FillFavoriteRows(const IniFile& ini, const QList<OctetRowBox*>& rows,
                          const QStringList& keyPrefixes, const QStringList& fromLists);

    // Window behaviour.
    bool CloseHandling(CloseOrigin origin);
    bool TrayUsable() const;
    void ShowTrayMenu();
    void EndProgram();
    void SaveOnClose();

    OctetRowBox* rowOf(const QString& labelName) const;

    Platform& platform_;
    QPointer<ActivationDialog> progress_;
    QPointer<QWidget> additionalAddresses_;
    QPointer<QWidget> scripts_;
    QPointer<QWidget> options_;

    bool changes_ = false;
    bool loading_ = false;
    bool ending_ = false;
    int shownTab_ = 0;
    QString startupWriteError_;

    QTabBar* tabsSet = nullptr;
    DropDownBox* cboxZeilen = nullptr;
    QPushButton* btnZeilenRefresh = nullptr;
    QGroupBox* gbIP = nullptr;
    QCheckBox* chkIP = nullptr;
    QRadioButton* radautoip = nullptr;
    QRadioButton* radsetip = nullptr;
    QLabel* lblIP = nullptr;
    QLabel* lblSub = nullptr;
    QLabel* lblGate = nullptr;
    OctetRowBox* rowIP = nullptr;
    OctetRowBox* rowSub = nullptr;
    OctetRowBox* rowGate = nullptr;
    QToolButton* btnMoreIP = nullptr;
    QToolButton* btnGetIP = nullptr;
    QToolButton* btnFavIP = nullptr;
    QGroupBox* gbDNS = nullptr;
    QCheckBox* chkDNS = nullptr;
    QRadioButton* radautodns = nullptr;
    QRadioButton* radsetdns = nullptr;
    QLabel* lblDNSP = nullptr;
    QLabel* lblDNSA = nullptr;
    OctetRowBox* rowDNSP = nullptr;
    OctetRowBox* rowDNSA = nullptr;
    QToolButton* btnMoreDNS = nullptr;
    QToolButton* btnGetDNS = nullptr;
    QToolButton* btnFavDNS = nullptr;
    QGroupBox* gbReboot = nullptr;
    QCheckBox* chkComputerName = nullptr;
    QLabel* lblComputerName = nullptr;
    QLineEdit* txtComputerName = nullptr;
    QCheckBox* chkDNSDomain = nullptr;
    QLabel* lblDNSDomain = nullptr;
    QLineEdit* txtDNSDomain = nullptr;
    QCheckBox* chkWorkgroup = nullptr;
    QLabel* lblWorkgroup = nullptr;
    QLineEdit* txtWorkgroup = nullptr;
    QCheckBox* chkWINS = nullptr;
    QLabel* lblWINS = nullptr;
    OctetRowBox* rowWINS = nullptr;
    QToolButton* btnMoreWINS = nullptr;
    QCheckBox* chkPrinter = nullptr;
    QLabel* lblPrinter = nullptr;
    DropDownBox* cboxPrinter = nullptr;
    QCheckBox* chkScript = nullptr;
    QLabel* lblScript = nullptr;
    QLabel* lblScriptPath = nullptr;
    QPushButton* btnScript = nullptr;
    QLabel* imgQLNLogo = nullptr;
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

    QSystemTrayIcon* TNA_ = nullptr;
    QMenu* TNA_PopUpPro_ = nullptr;
};

} // namespace quillon
