#include "ui/dialogs/OptionsWindow.h"

#include "engine/SettingsTrial.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"
#include "ui/dialogs/CentreWindow.h"
#include "ui/dialogs/LanguageSwitch.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/ProgramVersion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <QRegularExpression>
#include <QShowEvent>
#include <QUrl>
#include <climits>
#include <initializer_list>
#include <stdexcept>

namespace quillon {

namespace {

const QString kProductName = QStringLiteral("Quillon");
const QString kReleaseDate = QStringLiteral(QUILLON_RELEASE_DATE);
// The autostart entry carries the application's title.
const QString kAutostartName = QStringLiteral("Quillon");
const QString kHiddenStartSuffix = QStringLiteral(" -h");
const QString kHelpFolderName = QStringLiteral("QLN-Help/");
const QString kLineBreak = QStringLiteral("\n\r");

constexpr int kClientWidth = 331;
constexpr int kInfoHeight = 93;
constexpr int kSettingsHeight = 135;
constexpr int kMargin = 4;
constexpr int kCheckBoxTop = 31;
constexpr int kCheckBoxStep = 16;
constexpr int kCheckBoxWidth = 230;
constexpr int kLinkHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kSecondsWidth = 72;
constexpr int kSecondsHeight = 20;
constexpr int kSecondsGap = 4;
const QColor kLinkColour(0, 0, 128); // navy

QStringList HelpFolderCandidates()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {SettingsFolder() + kHelpFolderName, programFolder + u'/' + kHelpFolderName,
            QDir::cleanPath(programFolder + QStringLiteral("/../share/quillon/")) + u'/'
                + kHelpFolderName};
}

QString HelpFolder()
{
    const QStringList candidates = HelpFolderCandidates();
    for (const QString& folder : candidates) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return candidates.front();
}

// The site comes from settings.ini, which may lie on a share others can write to: only a plain
// web address may reach the desktop's opener, never a local file or another kind of link.
bool IsPlainWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()
        && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

// A bare address only: a mailto: link with headers could have the mail program attach files.
bool IsPlainMailAddress(const QString& address)
{
    static const QRegularExpression plain(
        QStringLiteral(R"(^[^\s@?&#/\\:<>"]+@[^\s@?&#/\\:<>"]+$)"));
    return plain.match(address).hasMatch();
}

void SetLinkLook(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace

bool OpenInBrowser(Shell& shell, const QString& address)
{
    return shell.OpenAddress(address);
}

QString HelpFilePath(const QString& languageCode)
{
    return HelpFolder() + QStringLiteral("qln2help_") + languageCode + QStringLiteral(".htm");
}

OptionsWindow::OptionsWindow(Platform& platform, std::function<void(int base)> applyLanguage,
                             QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      platform_(platform),
      applyLanguage_(std::move(applyLanguage))
{
    setObjectName(QStringLiteral("infoform"));
    // Closing this window never ends the program; it is hidden and shown again.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    BuildInfoArea();
    BuildSettingsPanel();
    ApplyTexts();
}

QLabel* OptionsWindow::AddLabel(const char* name, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QLabel* OptionsWindow::AddLink(const char* name, QWidget* parent, const QRect& geometry)
{
    QLabel* label = AddLabel(name, parent, geometry);
    SetLinkLook(label);
    label->installEventFilter(this);
    return label;
}

void OptionsWindow::BuildInfoArea()
{
    lblInfo = AddLabel("lblInfo", this, {8, 8, 180, 40});
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setWordWrap(true);
    lblHomeLink = AddLink("lblHomeLink", this, {8, 62, 180, kLinkHeight});

    pnlInfoLinks = new QFrame(this);
    pnlInfoLinks->setObjectName(QStringLiteral("pnlInfoLinks"));
    pnlInfoLinks->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlInfoLinks->setGeometry(192, kMargin, kClientWidth - 192 - kMargin, kInfoHeight - kMargin);
    const QRect link(6, 0, pnlInfoLinks->width() - 12, kLinkHeight);
    QFont bold = font();
    bold.setBold(true);
    lblQuicklinks = AddLabel("lblQuicklinks", pnlInfoLinks, link);
    lblQuicklinks->setFont(bold);
    lblHelp = AddLink("lblHelp", pnlInfoLinks, link);
    lblHelp->setWordWrap(true);
    lblForum = AddLink("lblForum", pnlInfoLinks, link);
    lblForum->setText(QStringLiteral("Quillon Forum"));
    lblContact = AddLabel("lblContact", pnlInfoLinks, link);
    lblContact->setFont(bold);
    lblMail = AddLink("lblMail", pnlInfoLinks, link);
}

QCheckBox* OptionsWindow::AddCheckBox(const char* name, int row)
{
    auto* box = new QCheckBox(pnlSettings);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(8, kCheckBoxTop + row * kCheckBoxStep, kCheckBoxWidth, kCheckBoxStep);
    return box;
}

void OptionsWindow::BuildSettingsPanel()
{
    pnlSettings = new QFrame(this);
    pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
    pnlSettings->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlSettings->setGeometry(kMargin, kInfoHeight + 2 * kMargin, kClientWidth - 2 * kMargin,
                             kSettingsHeight);

    cbbLanguage = new QComboBox(pnlSettings);
    cbbLanguage->setObjectName(QStringLiteral("cbbLanguage"));
    cbbLanguage->setGeometry(8, 6, 160, 21);
    cbbLanguage->setEditable(false);
    cbbLanguage->setMaxVisibleItems(15);
    cbbLanguage->addItems(LanguageItemTexts());
    connect(cbbLanguage, &QComboBox::currentIndexChanged, this, &OptionsWindow::cbbLanguageChange);

    chkAutostart = AddCheckBox("chkAutostart", 0);
    chkMinimized = AddCheckBox("chkMinimized", 1);
    chkSilent = AddCheckBox("chkSilent", 2);
    chkMinimizeOnClose = AddCheckBox("chkMinimizeOnClose", 3);
    chkAdminMode = AddCheckBox("chkAdminMode", 4);
    chkAskToKeep = AddCheckBox("chkAskToKeep", 5);
    chkNetworkCheck = AddCheckBox("chkNetworkCheck", 6);
    chkRecognizeNetworks = AddCheckBox("chkRecognizeNetworks", 7);
    // The seconds to answer in stand right of their check box, whose caption names them.
    spnAskToKeepSeconds = new QSpinBox(pnlSettings);
    spnAskToKeepSeconds->setObjectName(QStringLiteral("spnAskToKeepSeconds"));
    spnAskToKeepSeconds->resize(kSecondsWidth, kSecondsHeight);
    spnAskToKeepSeconds->setRange(BoundedTrialSeconds(0), BoundedTrialSeconds(INT_MAX));
    connect(chkAskToKeep, &QCheckBox::toggled, spnAskToKeepSeconds, &QWidget::setEnabled);
    connect(chkAutostart, &QCheckBox::toggled, this, &OptionsWindow::chkAutostartClick);

    btnClose = new QPushButton(QStringLiteral("OK"), pnlSettings);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &OptionsWindow::btnCloseClick);
}

void OptionsWindow::SetCentreOver(QWidget* window)
{
    centreOver_ = window;
}

void OptionsWindow::ApplyTexts()
{
    setWindowTitle(LangText(Text::Info));
    lblInfo->setText(kProductName + u' ' + ProgramVersion() + kLineBreak + QStringLiteral("  ")
                     + LangText(Text::ReleaseDate) + kReleaseDate);
    lblQuicklinks->setText(LangText(Text::Quicklinks));
    lblContact->setText(LangText(Text::Contact));
    lblHelp->setText(LangText(Text::LocalHelpFile));
    chkAutostart->setText(LangText(Text::StartAtLogin));
    chkMinimized->setText(LangText(Text::StartMinimisedInTray));
    chkSilent->setText(LangText(Text::CloseDialogAutomatically));
    chkSilent->setToolTip(LangText(Text::DialogClosesAutomaticallyHint));
    chkMinimizeOnClose->setText(LangText(Text::MinimiseOnClose));
    chkMinimizeOnClose->setToolTip(LangText(Text::MinimiseOnCloseHint));
    chkAdminMode->setText(LangText(Text::HideAdminModeDialog));
    chkAdminMode->setToolTip(LangText(Text::HideAdminModeDialogHint));
    chkAskToKeep->setText(LangText(Text::AskToKeep));
    chkAskToKeep->setToolTip(LangText(Text::AskToKeepHint));
    spnAskToKeepSeconds->setSuffix(u' ' + LangText(Text::Seconds));
    spnAskToKeepSeconds->setToolTip(LangText(Text::AskToKeepHint));
    spnAskToKeepSeconds->setAccessibleName(LangText(Text::AskToKeepHint));
    chkNetworkCheck->setText(LangText(Text::CheckTheNewNetwork));
    chkNetworkCheck->setToolTip(LangText(Text::CheckTheNewNetworkHint));
    chkRecognizeNetworks->setText(LangText(Text::RecogniseNetworks));
    chkRecognizeNetworks->setToolTip(LangText(Text::RecogniseNetworksHint));
    Arrange();
}

void OptionsWindow::Arrange()
{
    // Texts that a language makes longer wrap or take the room below, and the window grows
    // downwards; only a check box caption too long for the designed width widens the window.
    const QList<QCheckBox*> boxes{chkAutostart,       chkMinimized,        chkSilent,
                                  chkMinimizeOnClose, chkAdminMode,        chkAskToKeep,
                                  chkNetworkCheck,    chkRecognizeNetworks};
    const int secondsRoom = kSecondsGap + kSecondsWidth;
    int widestBox = kCheckBoxWidth;
    for (const QCheckBox* box : boxes)
        widestBox =
            std::max(widestBox, CaptionWidth(*box) + (box == chkAskToKeep ? secondsRoom : 0));
    const int clientWidth = std::max(kClientWidth, widestBox + 2 * 8 + 2 * kMargin);

    lblInfo->resize(lblInfo->width(), WrappedHeight(*lblInfo, 40));
    lblHomeLink->move(lblHomeLink->x(), std::max(62, lblInfo->geometry().bottom() + 1 + 4));
    int linkTop = 4;
    for (QLabel* label : {lblQuicklinks, lblHelp, lblForum, lblContact, lblMail}) {
        label->move(label->x(), linkTop);
        if (label->wordWrap())
            label->resize(label->width(), WrappedHeight(*label, kLinkHeight));
        linkTop += label->height();
    }
    const int infoHeight =
        std::max({kInfoHeight, linkTop + 5 + kMargin, lblHomeLink->geometry().bottom() + 1 + 4});
    pnlInfoLinks->setGeometry(clientWidth - kMargin - pnlInfoLinks->width(), kMargin,
                              pnlInfoLinks->width(), infoHeight - kMargin);

    const int panelWidth = clientWidth - 2 * kMargin;
    int checkBoxBottom = 0;
    for (QCheckBox* box : boxes) {
        box->resize(CaptionWidth(*box), kCheckBoxStep);
        checkBoxBottom = box->geometry().bottom() + 1;
    }
    spnAskToKeepSeconds->move(chkAskToKeep->geometry().right() + 1 + kSecondsGap,
                              chkAskToKeep->y() + (kCheckBoxStep - kSecondsHeight) / 2);
    // OK stands right of the check boxes when they leave it room, else below them.
    QRect ok(panelWidth - kButtonWidth - 8, kSettingsHeight - kButtonHeight - 6, kButtonWidth,
             kButtonHeight);
    QList<const QWidget*> controls(boxes.cbegin(), boxes.cend());
    controls.append(spnAskToKeepSeconds);
    for (const QWidget* control : controls) {
        if (control->geometry().intersects(ok))
            ok.moveTop(std::max(checkBoxBottom, spnAskToKeepSeconds->geometry().bottom() + 1) + 4);
    }
    btnClose->setGeometry(ok);
    const int settingsHeight = std::max(kSettingsHeight, ok.bottom() + 1 + 6);
    pnlSettings->setGeometry(kMargin, infoHeight + kMargin, panelWidth, settingsHeight);
    setFixedSize(clientWidth, infoHeight + settingsHeight + 3 * kMargin);
}

void OptionsWindow::ChangeLang(const QString& code)
{
    SetCurrentLanguageCode(code);
    const std::optional<int> base = LanguageBase(code);
    if (!base)
        return;
    if (applyLanguage_)
        applyLanguage_(*base);
    ChangeInfoLang(*base, code);
}

void OptionsWindow::ChangeInfoLang(int base, const QString& code)
{
    SetCurrentLanguageBase(base);
    ApplyTexts();
    IniFile ini(SettingsPath());
    WriteTextSetting(ini, SettingKey::Language, code);
}

void OptionsWindow::cbbLanguageChange(int index)
{
    if (const std::optional<QString> code = LanguageCodeOfItem(cbbLanguage->itemText(index)))
        ChangeLang(*code);
}

void OptionsWindow::FormShow()
{
    ChangeLang(CurrentLanguageCode());
    setWindowTitle(LangText(Text::Info));
    SelectCurrentLanguage();
    LoadAddresses();
    LoadOptions();
}

void OptionsWindow::SelectCurrentLanguage()
{
    QStringList items;
    for (int i = 0; i < cbbLanguage->count(); ++i)
        items.append(cbbLanguage->itemText(i));
    // Showing the current language is no choice of the user's: nothing switches.
    const QSignalBlocker quiet(cbbLanguage);
    cbbLanguage->setCurrentIndex(
        LanguageItemToSelect(items, LanguageSelectionKey(CurrentLanguageBase())));
}

void OptionsWindow::LoadAddresses()
{
    const IniFile ini(SettingsPath());
    webSite_ = ReadTextSetting(ini, SettingKey::WebSite);
    contactMail_ = ReadTextSetting(ini, SettingKey::ContactMail);
    lblHomeLink->setText(webSite_);
    lblMail->setText(contactMail_);
}

void OptionsWindow::LoadOptions()
{
    const IniFile ini(SettingsPath());
    chkAutostart->setChecked(ReadBoolSetting(ini, SettingKey::Autostart));
    chkMinimized->setChecked(ReadBoolSetting(ini, SettingKey::AutostartMinimized));
    chkSilent->setChecked(ReadBoolSetting(ini, SettingKey::SilentMode));
    chkMinimizeOnClose->setChecked(ReadBoolSetting(ini, SettingKey::MinimizeNotExit));
    chkAdminMode->setChecked(ReadBoolSetting(ini, SettingKey::ADontShow));
    loadedTrial_ = ReadTrialChoice(ini);
    chkAskToKeep->setChecked(loadedTrial_.ask);
    spnAskToKeepSeconds->setValue(loadedTrial_.seconds);
    spnAskToKeepSeconds->setEnabled(loadedTrial_.ask);
    loadedNetworkCheck_ = ReadBoolSetting(ini, SettingKey::NetworkCheck);
    chkNetworkCheck->setChecked(loadedNetworkCheck_);
    loadedRecognizeNetworks_ = ReadBoolSetting(ini, SettingKey::RecognizeNetworks);
    chkRecognizeNetworks->setChecked(loadedRecognizeNetworks_);
    // Also for a file that says "minimised" without "autostart": OK must not register a start
    // that the unticked box says is off.
    chkAutostartClick();
}

void OptionsWindow::chkAutostartClick()
{
    if (chkAutostart->isChecked()) {
        chkMinimized->setEnabled(true);
        return;
    }
    chkMinimized->setChecked(false);
    chkMinimized->setEnabled(false);
}

void OptionsWindow::btnCloseClick()
{
    StoreOptions();
    StoreAutostart();
    hide();
}

void OptionsWindow::StoreOptions()
{
    IniFile ini(SettingsPath());
    IniBatch batch(ini);
    WriteBoolSetting(ini, SettingKey::Autostart, chkAutostart->isChecked());
    WriteBoolSetting(ini, SettingKey::AutostartMinimized, chkMinimized->isChecked());
    WriteBoolSetting(ini, SettingKey::SilentMode, chkSilent->isChecked());
    WriteBoolSetting(ini, SettingKey::MinimizeNotExit, chkMinimizeOnClose->isChecked());
    WriteBoolSetting(ini, SettingKey::ADontShow, chkAdminMode->isChecked());
    // Written once chosen, so that a file whose user never looked at the option stays as it was.
    if (chkAskToKeep->isChecked() != loadedTrial_.ask
        || spnAskToKeepSeconds->value() != loadedTrial_.seconds) {
        WriteBoolSetting(ini, SettingKey::AskToKeep, chkAskToKeep->isChecked());
        WriteIntegerSetting(ini, SettingKey::AskToKeepSeconds, spnAskToKeepSeconds->value());
    }
    if (chkNetworkCheck->isChecked() != loadedNetworkCheck_)
        WriteBoolSetting(ini, SettingKey::NetworkCheck, chkNetworkCheck->isChecked());
    if (chkRecognizeNetworks->isChecked() != loadedRecognizeNetworks_)
        WriteBoolSetting(ini, SettingKey::RecognizeNetworks, chkRecognizeNetworks->isChecked());
    batch.commit();
}

void OptionsWindow::StoreAutostart()
{
    const QString program = QCoreApplication::applicationFilePath();
    Autostart& autostart = platform_.autostart();
    bool opened = false;
    if (chkMinimized->isChecked())
        opened = autostart.SetAutostart(kAutostartName, program, true, kHiddenStartSuffix);
    else if (chkAutostart->isChecked())
        opened = autostart.SetAutostart(kAutostartName, program, true, QString());
    else
        opened = autostart.SetAutostart(kAutostartName, program, false, QString());
    // The options are stored by now; the user must still learn that the entry was not.
    if (!opened)
        throw PlatformError("Unable to open the autostart folder; the start with the desktop "
                            "session was not changed");
}

QString OptionsWindow::WebSite() const
{
    if (!IsPlainWebAddress(webSite_))
        throw std::invalid_argument(QStringLiteral("The web site \"%1\" in settings.ini (Settings, "
                                                   "%2) is not a plain http or https address")
                                        .arg(webSite_, SettingName(SettingKey::WebSite))
                                        .toStdString());
    QString site = webSite_;
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

void OptionsWindow::lblHelpClick()
{
    OpenInBrowser(platform_.shell(), HelpFilePath(CurrentLanguageCode()));
}

void OptionsWindow::lblForumClick()
{
    OpenInBrowser(platform_.shell(), WebSite() + QStringLiteral("/support/"));
}

void OptionsWindow::lblHomeLinkClick()
{
    OpenInBrowser(platform_.shell(), WebSite() + QStringLiteral("/index.php?ref=qln"));
}

void OptionsWindow::lblMailClick()
{
    if (!IsPlainMailAddress(contactMail_))
        throw std::invalid_argument(QStringLiteral("The contact address \"%1\" in settings.ini "
                                                   "(Settings, %2) is not a plain mail address")
                                        .arg(contactMail_, SettingName(SettingKey::ContactMail))
                                        .toStdString());
    platform_.shell().OpenAddress(QStringLiteral("mailto:") + contactMail_);
}

void OptionsWindow::showEvent(QShowEvent* event)
{
    // The window system's own show events (e.g. un-minimising) are no new showing.
    if (!event->spontaneous()) {
        FormShow();
        CentreWindow(*this, centreOver_); // at the size the texts of its language need
    }
    QWidget::showEvent(event);
}

void OptionsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            btnCloseClick();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblHelp)
            lblHelpClick();
        else if (watched == lblForum)
            lblForumClick();
        else if (watched == lblHomeLink)
            lblHomeLinkClick();
        else if (watched == lblMail)
            lblMailClick();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillon
