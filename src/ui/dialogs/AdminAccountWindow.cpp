#include "ui/dialogs/AdminAccountWindow.h"

#include "lang/LangText.h"
#include "platform/Accounts.h"
#include "settings/AdminAccount.h"
#include "settings/IniFile.h"
#include "ui/dialogs/CentreWindow.h"
#include "ui/dialogs/LogonErrorText.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/CompiledPicture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace quillon {

namespace {

constexpr int kClientWidth = 302;
constexpr int kClientHeight = 301;
constexpr int kLogoSize = 100;
constexpr int kMargin = 8;
constexpr int kTextWidth = kClientWidth - 2 * kMargin;
constexpr int kFieldLeft = 100;
constexpr int kMessageHeight = 44;
constexpr int kResultHeight = 64;
constexpr int kCheckBoxWidth = 200;
constexpr int kButtonWidth = 75;
// What keeping the account means, plainly: hidden only, not encrypted; on Linux root for this
// user, on Windows what it still does now that the apply service needs none.
QString AccountRequest()
{
#ifdef Q_OS_WIN
    return LangText(Text::EnterAdminAccountHiddenOnly) + u' ' + LangText(Text::AccountElevatesOnlyWithoutUac);
#else
    return LangText(Text::EnterAdminAccountHidden);
#endif
}
const QString kLogoResource = QStringLiteral(":/quillon/logo.png");

} // namespace

// `accounts` is kept as a reference and must outlive the window. The font is set before
// BuildWindow, which copies it for the bold message. The labels are still empty here, so this
// first Arrange gives only a provisional layout.
AdminAccountWindow::AdminAccountWindow(Accounts& accounts, QString settingsPath,
                                       QString programFile, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      accounts_(accounts),
      settingsPath_(std::move(settingsPath)),
      programFile_(std::move(programFile))
{
    setObjectName(QStringLiteral("adminStartForm"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    BuildWindow();
    Arrange();
}

QLabel* AdminAccountWindow::AddLabel(const char* name, const QRect& geometry)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* AdminAccountWindow::AddField(const char* name, const QRect& geometry)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    return field;
}

void AdminAccountWindow::BuildWindow()
{
    imgLogo = AddLabel("imgLogo", {(kClientWidth - kLogoSize) / 2, 4, kLogoSize, kLogoSize});
    imgLogo->setAlignment(Qt::AlignCenter);
    // The start check may show this dialog before any other window has touched the pictures.
    const QPixmap logo = CompiledPng(kLogoResource);
    // Without a picture the label just stays empty. Scaling keeps the proportions: 200 x 100
    // becomes 100 x 50, centred in the label.
    if (!logo.isNull())
        imgLogo->setPixmap(
            logo.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    lblAdminMsg = AddLabel("lblAdminMsg", {kMargin, 108, kTextWidth, kMessageHeight});
    QFont bold = font();
    bold.setBold(true);
    lblAdminMsg->setFont(bold);
    lblAdminMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAdminMsg->setWordWrap(true);

    lblResult = AddLabel("lblResult", {kMargin, 154, kTextWidth, kResultHeight});
    lblResult->setAlignment(Qt::AlignCenter);
    lblResult->setWordWrap(true);

    // The rows get empty rectangles here, since their place depends on the height of the texts
    // above; Arrange sets it.
    lblName = AddLabel("lblName", {});
    txtName = AddField("txtName", {});
    lblPass = AddLabel("lblPass", {});
    txtPass = AddField("txtPass", {});
    txtPass->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style would draw.
    txtPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // The domain stays empty and hidden: only local accounts are offered here.
    lblDomain = AddLabel("lblDomain", {});
    lblDomain->hide();
    txtDomain = AddField("txtDomain", {});
    txtDomain->hide();

    chkShowAdminForm = new QCheckBox(this);
    chkShowAdminForm->setObjectName(QStringLiteral("chkShowAdminForm"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &AdminAccountWindow::btnOKClick);
}

void AdminAccountWindow::FormShow()
{
    setWindowTitle(LangText(Text::StartInAdminMode));
    lblAdminMsg->setText(LangText(Text::NoRightsNeedAccount));
    lblResult->setText(AccountRequest());
    lblName->setText(LangText(Text::UserName));
    lblDomain->setText(LangText(Text::Domain));
    lblPass->setText(LangText(Text::Password));
    chkShowAdminForm->setText(LangText(Text::DoNotShowAgain));
    chkShowAdminForm->setToolTip(LangText(Text::DoNotShowAgainHint));
    Arrange();
}

void AdminAccountWindow::Arrange()
{
    // The window keeps its width: the wrapped texts take the height they need, the labels
    // before the fields the width theirs need, and the rows below move down.
    lblAdminMsg->resize(kTextWidth, WrappedHeight(*lblAdminMsg, kMessageHeight));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the message at its
    // designed height, 108 + 44 + 2 puts this label at 154; the rows below then begin at 154 + 64
    // + 6 = 224.
    lblResult->setGeometry(kMargin, lblAdminMsg->geometry().bottom() + 1 + 2, kTextWidth,
                           kResultHeight);
    lblResult->resize(kTextWidth, WrappedHeight(*lblResult, kResultHeight));
    int top = lblResult->geometry().bottom() + 1 + 6;
    const int labelWidth = std::max({kFieldLeft - kMargin, CaptionWidth(*lblName),
                                     CaptionWidth(*lblPass), CaptionWidth(*lblDomain)});
    // The right edge of the fields is fixed, so a wider caption makes them narrower. At the
    // smallest label width, 92, they start at 8 + 92 + 4 = 104 and are 302 - 8 - 104 = 190 wide.
    const int fieldLeft = std::max(kFieldLeft, kMargin + labelWidth + 4);
    // `top` is captured by reference, so each call places its row at the value reached by then.
    const auto row = [&](QLabel* label, QLineEdit* field) {
        label->setGeometry(kMargin, top + 2, labelWidth, 16);
        field->setGeometry(fieldLeft, top, kClientWidth - kMargin - fieldLeft, 20);
    };
    row(lblName, txtName);
    top += 24;
    row(lblPass, txtPass);
    row(lblDomain, txtDomain); // hidden, in the password's place
    top += 24;
    const int okLeft = kClientWidth - kMargin - kButtonWidth;
    // OK starts at 302 - 8 - 75 = 219. A box 200 wide ends at 207 and leaves room; from a width of
    // 208 it reaches 215, and OK moves down a row.
    chkShowAdminForm->setGeometry(kMargin, top + 4,
                                  std::max(kCheckBoxWidth, CaptionWidth(*chkShowAdminForm)), 17);
    // OK beside the check box when its caption leaves room, else under it.
    if (chkShowAdminForm->geometry().right() >= okLeft - 4)
        top += 21;
    btnOK->setGeometry(okLeft, top, kButtonWidth, 25);
    // With all texts at their designed size `top` is 224 + 24 + 24 = 272, and 272 + 25 + 4 gives
    // exactly the designed 301. Anything taller makes the window grow.
    setFixedSize(kClientWidth, std::max(kClientHeight, top + 25 + 4));
}

void AdminAccountWindow::btnOKClick()
{
    const AdminAccount account{txtName->text(), txtDomain->text(), txtPass->text(),
                               chkShowAdminForm->isChecked()};
    {
        // Stored before it is tried, as the start check would find it; forgotten again when the
        // system refuses it.
        IniFile ini(settingsPath_);
        StoreAdminAccount(ini, account);
    }
    // Started from here the new instance opens normally, whatever this one was asked to do.
    const std::uint32_t code = accounts_.RelaunchAsUser(
        account.name, RelaunchDomain(account.domain), account.password, programFile_, {});
    if (code == 0) {
        accept();
        return;
    }
    if (code == kLogonFailure) {
        IniFile ini(settingsPath_);
        ForgetAdminAccount(ini);
    }
    lblResult->setText(LogonErrorText(code, accounts_));
    Arrange();
}

void AdminAccountWindow::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring the window;
    // refilling then would wipe an error message and move the window. Centring follows FormShow
    // because that fixes the size.
    if (!event->spontaneous()) {
        FormShow();
        CentreWindow(*this, nullptr);
    }
    QDialog::showEvent(event);
}

} // namespace quillon
