#include "ui/main/MainWindow.h"

#include "lang/LangText.h"
#include "platform/Platform.h"
#include "settings/GlobalSettings.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "settings/StartupReading.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/CompiledPicture.h"
#include "ui/main/DropDownBox.h"
#include "ui/main/ProfileTabBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>

#include <initializer_list>
#include <iterator>

namespace quillon {

namespace {

constexpr int kClientWidth = 552;
constexpr int kClientHeight = 292;
constexpr int kProfileCount = 6;
constexpr int kComputerNameLength = 15;
constexpr int kStatusHeight = 19;
constexpr int kPageWidth = kProfileCount * ProfileTabBar::kTabWidth;
constexpr int kPanelLeft = kPageWidth + 4;
constexpr int kPanelButtonWidth = kClientWidth - kPanelLeft - 4;
constexpr int kRowLeft = 112;
constexpr int kSmallButton = 20;
constexpr int kGroupWidth = 234;
constexpr int kRadioLeft = 6;
constexpr int kCaptionButtonLeft = 188;
constexpr int kCaptionButtonHeight = 16;

template<typename Widget, typename... Args> Widget* Named(const QString& name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

QLabel* FieldLabel(const QString& name, QWidget* parent, const QRect& geometry)
{
    auto* label = Named<QLabel>(name, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

QToolButton* SmallButton(const QString& name, const QString& caption, QWidget* parent,
                         const QPoint& position)
{
    auto* button = Named<QToolButton>(name, parent);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(QRect(position, QSize(kSmallButton, 18)));
    return button;
}

// The Get and favourite buttons sit at the right end of their group's caption line, on the
// window colour over the frame, so the radio buttons below have the group's whole width.
QToolButton* CaptionLineButton(const QString& name, const QString& caption, QWidget* group,
                               int slot)
{
    QToolButton* button =
        SmallButton(name, caption, group, {kCaptionButtonLeft + kSmallButton * slot, 0});
    button->resize(kSmallButton, kCaptionButtonHeight);
    button->setAutoFillBackground(true);
    return button;
}

// The two radio buttons of a group, one above the other, as wide as the group lets them be.
QRect RadioRow(int row)
{
    return {kRadioLeft, 16 + 17 * row, kGroupWidth - kRadioLeft - 4, 17};
}

QCheckBox* GroupCheckBox(const QString& name, QWidget* parent, const QPoint& position)
{
    auto* box = Named<QCheckBox>(name, parent);
    box->setGeometry(QRect(position, QSize(14, 14)));
    return box;
}

// One octet row of an address group, with the label that names it.
struct AddressRow {
    const char* labelName;
    QLabel*& label;
    OctetRowBox*& row;
};

struct AddressGroupControls {
    QGroupBox*& box;
    QRadioButton*& automatic;
    QRadioButton*& manual;
    QCheckBox*& check;
    QToolButton*& more;
    QToolButton*& get;
    QToolButton*& favourite;
};

// The IP and DNS groups share one shape; their controls are named after the group's kind
// (gbIP, radautoip, btnGetDNS ..), and each octet row after its label.
void BuildAddressGroup(QWidget* page, const QString& kind, int top, int height,
                       std::initializer_list<AddressRow> rows, const AddressGroupControls& controls)
{
    QGroupBox* box = Named<QGroupBox>(QStringLiteral("gb") + kind, page);
    controls.box = box;
    box->setGeometry(4, top, kGroupWidth, height);
    const auto rowTop = [](int line) { return 52 + 22 * line; };
    int line = 0;
    for (const AddressRow& row : rows) {
        row.label =
            FieldLabel(QLatin1String(row.labelName), box, {10, rowTop(line++) + 1, 100, 16});
    }
    line = 0;
    for (const AddressRow& row : rows) {
        row.row = new OctetRowBox(QLatin1String(row.labelName), OctetEdit::Mode::MainWindow, box);
        row.row->move(kRowLeft, rowTop(line++));
    }
    std::prev(rows.end())->row->field(3)->setLastOfGroup(true);
    const QString lowerKind = kind.toLower();
    controls.automatic = Named<QRadioButton>(QStringLiteral("radauto") + lowerKind, box);
    controls.automatic->setGeometry(RadioRow(0));
    controls.manual = Named<QRadioButton>(QStringLiteral("radset") + lowerKind, box);
    controls.manual->setGeometry(RadioRow(1));
    controls.check = GroupCheckBox(QStringLiteral("chk") + kind, box, {0, 0});
    controls.more =
        SmallButton(QStringLiteral("btnMore") + kind, QStringLiteral("+"), box, {208, 52});
    controls.get =
        CaptionLineButton(QStringLiteral("btnGet") + kind, QStringLiteral("\u21BB"), box, 0);
    controls.favourite =
        CaptionLineButton(QStringLiteral("btnFav") + kind, QStringLiteral("\u2605"), box, 1);
}

} // namespace

MainWindow::MainWindow(Platform& platform, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      platform_(platform)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillon"));
    // The layout is measured for a narrow 8 pt face; a condensed face is used where there is one.
    QFont font = this->font();
    font.setPointSize(8);
    font.setStretch(QFont::SemiCondensed);
    setFont(font);
    setFixedSize(kClientWidth, kClientHeight);
    BuildWindow();
    BuildTabMenu();
    BuildTray();
    ApplyTexts();
    ConnectHandlers();
    WatchChangeTriggers();
    txtComputerName->setMaxLength(kComputerNameLength);
    ReadStartupSettings();
}

MainWindow::~MainWindow()
{
    ending_ = true; // destroying the window is no save point
}

void MainWindow::SetProgressDialog(ActivationDialog* dialog)
{
    progress_ = dialog;
}
void MainWindow::SetAdditionalAddressesWindow(QWidget* window)
{
    additionalAddresses_ = window;
}
void MainWindow::SetScriptsWindow(QWidget* window)
{
    scripts_ = window;
}
void MainWindow::SetOptionsWindow(QWidget* window)
{
    options_ = window;
}

void MainWindow::BuildWindow()
{
    tabsSet = Named<ProfileTabBar>("tabsSet", this);
    tabsSet->setExpanding(false);
    tabsSet->setDrawBase(false);
    for (int i = 0; i < kProfileCount; ++i) {
        tabsSet->addTab(QStringLiteral("SET") + QString::number(i));
    }
    const int tabHeight = tabsSet->sizeHint().height();
    tabsSet->setGeometry(0, 0, kPageWidth, tabHeight);
    QWidget* page = BuildPage(this);
    page->setGeometry(0, tabHeight - 1, kPageWidth, kClientHeight - kStatusHeight - tabHeight);
    BuildRightPanel();
    BuildStatusBar();
}

QWidget* MainWindow::BuildPage(QWidget* parent)
{
    auto* page = Named<QFrame>("tabPage", parent);
    page->setFrameShape(QFrame::StyledPanel);
    cboxZeilen = Named<DropDownBox>("cboxZeilen", page);
    cboxZeilen->setGeometry(6, 6, 400, 21);
    btnZeilenRefresh = Named<QPushButton>("btnZeilenRefresh", page);
    btnZeilenRefresh->setGeometry(410, 5, 64, 23);
    BuildAddressGroup(
        page, QStringLiteral("IP"), 30, 120,
        {{"lblIP", lblIP, rowIP}, {"lblSub", lblSub, rowSub}, {"lblGate", lblGate, rowGate}},
        {gbIP, radautoip, radsetip, chkIP, btnMoreIP, btnGetIP, btnFavIP});
    BuildAddressGroup(page, QStringLiteral("DNS"), 152, 98,
                      {{"lblDNSP", lblDNSP, rowDNSP}, {"lblDNSA", lblDNSA, rowDNSA}},
                      {gbDNS, radautodns, radsetdns, chkDNS, btnMoreDNS, btnGetDNS, btnFavDNS});
    BuildAdditionalGroup(page);
    imgQLNLogo = Named<QLabel>("imgQLNLogo", page);
    imgQLNLogo->setPixmap(CompiledPng(QStringLiteral(":/quillon/logo.png")));
    imgQLNLogo->setGeometry(309, 150, 100, 100);
    return page;
}

void MainWindow::BuildAdditionalGroup(QWidget* page)
{
    gbReboot = Named<QGroupBox>("gbReboot", page);
    gbReboot->setGeometry(242, 30, kGroupWidth, 118);
    const auto rowTop = [](int row) { return 15 + 17 * row; };
    const auto addRow = [&](int row, const char* checkName, const char* labelName) {
        auto* check = GroupCheckBox(checkName, gbReboot, {6, rowTop(row) + 1});
        FieldLabel(labelName, gbReboot, {24, rowTop(row), 88, 16});
        return check;
    };
    const auto edit = [&](const char* name, int row) {
        auto* field = Named<QLineEdit>(name, gbReboot);
        field->setGeometry(kRowLeft, rowTop(row), 114, 16);
        return field;
    };
    chkComputerName = addRow(0, "chkComputerName", "lblComputerName");
    txtComputerName = edit("txtComputerName", 0);
    chkDNSDomain = addRow(1, "chkDNSDomain", "lblDNSDomain");
    txtDNSDomain = edit("txtDNSDomain", 1);
    chkWorkgroup = addRow(2, "chkWorkgroup", "lblWorkgroup");
    txtWorkgroup = edit("txtWorkgroup", 2);
    chkWINS = addRow(3, "chkWINS", "lblWINS");
    rowWINS = new OctetRowBox(QStringLiteral("lblWINS"), OctetEdit::Mode::MainWindow, gbReboot);
    rowWINS->move(kRowLeft, rowTop(3) - 2);
    rowWINS->field(3)->setLastOfGroup(true);
    rowWINS->setTexts(
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    btnMoreWINS = SmallButton("btnMoreWINS", QStringLiteral("+"), gbReboot, {208, rowTop(3) - 2});
    chkPrinter = addRow(4, "chkPrinter", "lblPrinter");
    cboxPrinter = Named<DropDownBox>("cboxPrinter", gbReboot);
    cboxPrinter->setGeometry(kRowLeft, rowTop(4), 114, 17);
    chkScript = addRow(5, "chkScript", "lblScript");
    lblScriptPath = FieldLabel("lblScriptPath", gbReboot, {kRowLeft, rowTop(5), 90, 16});
    btnScript = Named<QPushButton>("btnScript", QStringLiteral("..."), gbReboot);
    btnScript->setGeometry(206, rowTop(5), 20, 17);

    lblComputerName = gbReboot->findChild<QLabel*>(QStringLiteral("lblComputerName"));
    lblDNSDomain = gbReboot->findChild<QLabel*>(QStringLiteral("lblDNSDomain"));
    lblWorkgroup = gbReboot->findChild<QLabel*>(QStringLiteral("lblWorkgroup"));
    lblWINS = gbReboot->findChild<QLabel*>(QStringLiteral("lblWINS"));
    lblPrinter = gbReboot->findChild<QLabel*>(QStringLiteral("lblPrinter"));
    lblScript = gbReboot->findChild<QLabel*>(QStringLiteral("lblScript"));
}

void MainWindow::BuildRightPanel()
{
    btnActivate = Named<QPushButton>("btnActivate", this);
    btnActivate->setGeometry(kPanelLeft, 24, kPanelButtonWidth, 40);
    btnInfo = Named<QPushButton>("btnInfo", this);
    btnInfo->setGeometry(kPanelLeft, 214, kPanelButtonWidth, 24);
    btnClose = Named<QPushButton>("btnClose", this);
    btnClose->setGeometry(kPanelLeft, 244, kPanelButtonWidth, 24);
}

void MainWindow::BuildStatusBar()
{
    sbStatus = Named<QStatusBar>("sbStatus", this);
    sbStatus->setSizeGripEnabled(false);
    sbStatus->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    const int widths[3] = {386, 100, 60};
    const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(sbStatus);
        panel->setObjectName(QStringLiteral("sbStatusPanel") + QString::number(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(alignments[i] | Qt::AlignVCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        sbStatus->addWidget(panel);
        statusPanels_[i] = panel;
    }
}

void MainWindow::BuildTabMenu()
{
    Tab_PopUp_ = Named<QMenu>("Tab_PopUp", this);
    Tab_PopUp_->setToolTipsVisible(true);
    Profile1 = Tab_PopUp_->addAction(QString());
    Profile1->setObjectName(QStringLiteral("Profile1"));
    Profile1->setEnabled(false);
    QFont bold = Profile1->font();
    bold.setBold(true);
    Profile1->setFont(bold);
    Tab_PopUp_->addSeparator();
    const auto item = [&](QAction*& action, const char* name) {
        action = Tab_PopUp_->addAction(QString());
        action->setObjectName(QLatin1String(name));
    };
    item(Rename1, "Rename1");
    item(ClearCurrentSettings1, "ClearCurrentSettings1");
    item(SaveasFavorite1, "SaveasFavorite1");
    item(LoadFavorite1, "LoadFavorite1");
    item(ShowinTray1, "ShowinTray1");
    ShowinTray1->setCheckable(true);
}

void MainWindow::BuildTray()
{
    TNA_ = new QSystemTrayIcon(QIcon(CompiledPng(QStringLiteral(":/quillon/icon.png"))), this);
    TNA_->setObjectName(QStringLiteral("TNA"));
    TNA_PopUpPro_ = new QMenu(this);
    TNA_PopUpPro_->setObjectName(QStringLiteral("TNA_PopUpPro"));
    setWindowIcon(TNA_->icon());
}

// The texts the window is made with; the language of settings.ini replaces them when it is
// one of the eleven.
void MainWindow::ApplyTexts()
{
    const int base = CurrentLanguageBase();
    ApplyLanguage(1000);
    SetCurrentLanguageBase(base);
}

void MainWindow::ReadStartupSettings()
{
    IniFile ini(SettingsPath());
    KeepStartupWriteError([&] { MigrateLegacyKeys(ini); });
    TNA_->setToolTip(TrayHintText(ini));
    const QString language =
        ini.readString(kSettingsSection, QStringLiteral("Language"), QStringLiteral("en"));
    SelectLanguage(language);
    if (const std::optional<int> base = LanguageBase(language)) {
        ApplyLanguage(*base);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(PlaceMainWindow(ini, screen != nullptr ? screen->size() : QSize()));
    const int tab = ini.readInteger(kSettingsSection, QStringLiteral("CurrentTab"), 1);
    shownTab_ = tab >= 0 && tab < kProfileCount ? tab : 1;
    {
        const QSignalBlocker quiet(tabsSet); // the first load happens when the window shows
        tabsSet->setCurrentIndex(shownTab_);
    }
    KeepStartupWriteError([&] { CreateMissingSections(ini); });
}

void MainWindow::KeepStartupWriteError(const std::function<void()>& write)
{
    // An unwritable settings.ini must not keep the program from starting: the window works
    // with the defaults, and start-up reports the failure once the windows exist.
    try {
        write();
    } catch (const IniWriteError& error) {
        if (startupWriteError_.isEmpty())
            startupWriteError_ = QString::fromUtf8(error.what());
    }
}

} // namespace quillon
