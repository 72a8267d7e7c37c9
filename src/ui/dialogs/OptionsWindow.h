#pragma once

#include "engine/SettingsTrial.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QSpinBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quillon {

class Platform;
class Shell;

// Opens a web address or a local page in the web browser. On Linux the desktop's URL handler
// (xdg-open) is what knows the user's browser, so the address goes there directly.
bool OpenInBrowser(Shell& shell, const QString& address);

// The local help page of a language: the help folder, then "qln2help_" + code + ".htm". The help
// folder is QLN-Help in the folder of settings.ini when it is there, else QLN-Help beside the
// program (the build tree), else the installed share/quillon/QLN-Help next to the program's bin
// folder; when none exists, the first.
QString HelpFilePath(const QString& languageCode);

// The info and options window: program version, links to the help page, the web site and the
// contact address, the language list and the global options. Made once, shown by the main
// window's "Info" button; every showing reloads the options, "OK" stores them, the close box
// drops the changes.
class OptionsWindow : public QWidget {
    Q_OBJECT
public:
    // applyLanguage re-texts the main window in the language of a base (MainWindow::ApplyLanguage).
    OptionsWindow(Platform& platform, std::function<void(int base)> applyLanguage,
                  QWidget* parent = nullptr);

    // The window this one is centred over when shown; none: the screen.
    void SetCentreOver(QWidget* window);

    // Makes the code current; a known language re-texts the main window and this one and is
    // stored as Language.
    void ChangeLang(const QString& code);
    void ChangeInfoLang(int base, const QString& code);

    void FormShow();
    void cbbLanguageChange(int index);
    void chkAutostartClick();
    void btnCloseClick();
    void lblHelpClick();
    void lblForumClick();
    void lblHomeLinkClick();
    void lblMailClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Enter is OK, Esc the close box, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildInfoArea();
    void BuildSettingsPanel();
    QLabel* AddLabel(const char* name, QWidget* parent, const QRect& geometry);
    QLabel* AddLink(const char* name, QWidget* parent, const QRect& geometry);
    QCheckBox* AddCheckBox(const char* name, int row);
    void ApplyTexts();
    void Arrange();
    void SelectCurrentLanguage();
    void LoadOptions();
    void LoadAddresses();
    void StoreOptions();
    void StoreAutostart();
    QString WebSite() const;

    Platform& platform_;
    std::function<void(int)> applyLanguage_;
    QPointer<QWidget> centreOver_;
    QString webSite_;
    QString contactMail_;

    QLabel* lblInfo = nullptr;
    QLabel* lblHomeLink = nullptr;
    QFrame* pnlInfoLinks = nullptr;
    QLabel* lblQuicklinks = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblForum = nullptr;
    QLabel* lblContact = nullptr;
    QLabel* lblMail = nullptr;
    QFrame* pnlSettings = nullptr;
    QComboBox* cbbLanguage = nullptr;
    QCheckBox* chkAutostart = nullptr;
    QCheckBox* chkMinimized = nullptr;
    QCheckBox* chkSilent = nullptr;
    QCheckBox* chkMinimizeOnClose = nullptr;
    QCheckBox* chkAdminMode = nullptr;
    QCheckBox* chkAskToKeep = nullptr;
    QSpinBox* spnAskToKeepSeconds = nullptr;
    QCheckBox* chkNetworkCheck = nullptr;
    QCheckBox* chkRecognizeNetworks = nullptr;
    TrialChoice loadedTrial_;
    bool loadedNetworkCheck_ = false;
    bool loadedRecognizeNetworks_ = true;
    QPushButton* btnClose = nullptr;
};

} // namespace quillon
