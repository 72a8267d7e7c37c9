#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class Accounts;

// Asks a user without administrator rights for an administrator account, stores it enciphered
// and restarts the program under it. Shown modally during start-up; accepted only when the new
// instance was started, so that this one ends.
class AdminAccountWindow : public QDialog {
    Q_OBJECT
public:
    AdminAccountWindow(Accounts& accounts, QString settingsPath, QString programFile,
                       QWidget* parent = nullptr);

    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QRect& geometry);
    QLineEdit* AddField(const char* name, const QRect& geometry);
    void BuildWindow();
    void Arrange();

    Accounts& accounts_;
    QString settingsPath_;
    QString programFile_;

    QLabel* imgLogo = nullptr;
    QLabel* lblAdminMsg = nullptr;
    QLabel* lblResult = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblPass = nullptr;
    QLineEdit* txtPass = nullptr;
    QLabel* lblDomain = nullptr;
    QLineEdit* txtDomain = nullptr;
    QCheckBox* chkShowAdminForm = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace quillon
