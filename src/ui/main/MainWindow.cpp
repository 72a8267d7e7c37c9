#include "ui/main/MainWindow.h"

#include "engine/Activation.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsPath.h"
#include "settings/StartupReading.h"
#include "transfer/ProvidedActivation.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/CurrentValuesReader.h"
#include "ui/main/NetworkMenuEntries.h"
#include "ui/main/ProfileEditor.h"
#include "ui/main/TrayController.h"
#include "ui/widgets/CaptionRoom.h"
#include "ui/widgets/NamedWidget.h"
#include "ui/widgets/ProfileTabBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>

namespace quillon {

namespace {

// The design size in pixels. Arrange uses it as a minimum and lets longer captions push the window
// beyond it.
constexpr int kClientWidth = 552;
constexpr int kClientHeight = 292;
constexpr int kProfileCount = 6;
constexpr int kStatusHeight = 19;
constexpr int kFirstPanelWidth = 386;
constexpr int kPageWidth = kProfileCount * ProfileTabBar::kTabWidth;
constexpr int kPanelGap = 4;
// What is left of the design width beside the page, with one gap on each side of the buttons.
// Arrange adds up the same parts, so page, buttons and two gaps give exactly 552 when no caption
// needs more.
constexpr int kPanelButtonWidth = kClientWidth - kPageWidth - 2 * kPanelGap;

QString ClearEntriesHint()
{
    const QString lineBreak = QStringLiteral("\n\r");
    return LangText(Text::ClearEntriesHint) + lineBreak + LangText(Text::ClearOneAddressHint)
        + lineBreak + lineBreak + LangText(Text::ResetAllSettingsHint)
        + QStringLiteral("settings.ini") + lineBreak + LangText(Text::IniFileLocationHint);
}

} // namespace

MainWindow::MainWindow(Platform& platform, StartMode mode, QWidget* parent)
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
    tray_ = new TrayController(
        *this, platform_, [this](int profile) { ActivateProfile(profile); },
        [this] { SaveOnClose(); }, [this] { return activation_ && activation_->Running; });
    connect(tray_, &TrayController::programEndRequested, this, &MainWindow::programEndRequested);
    // Nothing can reach the icon before the event loop runs, and by then its hint and menu are
    // there as before.
    if (mode == StartMode::Hidden)
        tray_->SetIconVisible(true);
    BuildWindow();
    BuildTabMenu();
    // The texts the window is made with; the language of settings.ini replaces them when it is
    // one of the eleven.
    const int base = CurrentLanguageBase();
    ApplyLanguage(1000);
    SetCurrentLanguageBase(base);
    ConnectHandlers();
    ReadStartupSettings();
}

MainWindow::~MainWindow()
{
    tray_->MarkEnding(); // destroying the window is no save point
}

void MainWindow::SetProgressDialog(std::function<ActivationDialog&()> dialog,
                                   ActivationState& state)
{
    progress_ = std::move(dialog);
    activation_ = &state;
}
void MainWindow::SetAdditionalAddressesWindow(QWidget* window)
{
    additionalAddresses_ = window;
}
void MainWindow::SetScriptsWindow(std::function<QWidget&()> window)
{
    scripts_ = std::move(window);
}
void MainWindow::SetOptionsWindow(std::function<QWidget&()> window)
{
    options_ = std::move(window);
}

// The editor is built on the tab bar and the reader on the editor, so the three have to be made in
// this order.
void MainWindow::BuildWindow()
{
    tabsSet = Named<ProfileTabBar>("tabsSet", this);
    tabsSet->setExpanding(false);
    tabsSet->setDrawBase(false);
    for (int i = 0; i < kProfileCount; ++i) {
        // SET0 to SET5 stand in until FillOnShow puts the stored profile names on the tabs.
        tabsSet->addTab(QStringLiteral("SET") + QString::number(i));
    }
    editor_ = new ProfileEditor(*tabsSet, this);
    reader_ = new CurrentValuesReader(platform_, *editor_);
    BuildRightPanel();
    BuildStatusBar();
}

void MainWindow::BuildRightPanel()
{
    btnActivate = Named<QPushButton>("btnActivate", this);
    btnInfo = Named<QPushButton>("btnInfo", this);
    btnClose = Named<QPushButton>("btnClose", this);
}

void MainWindow::BuildStatusBar()
{
    sbStatus = Named<QStatusBar>("sbStatus", this);
    sbStatus->setSizeGripEnabled(false);
    // The widths add up to 546, which leaves 6 of the 552 pixels for the spacing between the
    // panels.
    const int widths[3] = {kFirstPanelWidth, 100, 60};
    const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(sbStatus);
        panel->setObjectName(QStringLiteral("sbStatusPanel") + QString::number(i));
        // Keeps the label from interpreting a text that looks like markup as rich text.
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
    networkEntries_ = new NetworkMenuEntries(
        *Tab_PopUp_, platform_, [this] { return CurrentSection(); }, *this);
}

void MainWindow::ApplyLanguage(int base)
{
    SetCurrentLanguageBase(base);
    editor_->ApplyTexts();
    btnActivate->setText(LangText(Text::Activate));
    btnActivate->setToolTip(LangText(Text::ActivateHint));
    btnInfo->setText(LangText(Text::Info));
    btnClose->setText(LangText(Text::Quit));
    Rename1->setText(LangText(Text::Rename));
    ClearCurrentSettings1->setText(LangText(Text::ClearEntries));
    ClearCurrentSettings1->setToolTip(ClearEntriesHint());
    SaveasFavorite1->setText(LangText(Text::SaveAsFavourite));
    ShowinTray1->setText(LangText(Text::ActiveInTray));
    networkEntries_->ApplyTexts();
    LoadFavorite1->setText(LangText(Text::LoadFavourite));
    tray_->ApplyTexts();
    Arrange();
}

// Works from sizes to positions: widths and heights are settled first, then every part is placed.
// If a button caption needs 20 pixels more than kPanelButtonWidth and the page does not grow, the
// client width becomes 572 and the first status panel 386 + 572 - 552 = 406.
void MainWindow::Arrange()
{
    // The window is as designed unless a language's captions need more: then the page, the
    // panel of buttons, or both grow, and the window with them.
    const int pageWidth = std::max(kPageWidth, editor_->sizeHint().width());
    int panelWidth = kPanelButtonWidth;
    for (const QPushButton* button : {btnActivate, btnInfo, btnClose})
        panelWidth = std::max(panelWidth, CaptionWidth(*button));
    const int panelLeft = pageWidth + kPanelGap;
    const int clientWidth = panelLeft + panelWidth + kPanelGap;
    const int tabHeight = tabsSet->sizeHint().height();
    // The status bar is as high as its panels' text needs, the page as its groups need.
    const int statusHeight = std::max(kStatusHeight, sbStatus->sizeHint().height());
    // The page starts on the last pixel row of the tabs, so the two overlap by one. With tabs 22
    // high and a status bar of 19, the page runs from 21 and is 292 - 19 - 21 = 252 high at the
    // design height.
    const int pageTop = tabHeight - 1;
    const int clientHeight =
        std::max(kClientHeight, pageTop + editor_->sizeHint().height() + statusHeight);
    tabsSet->setGeometry(0, 0, pageWidth, tabHeight);
    editor_->setGeometry(0, pageTop, pageWidth, clientHeight - statusHeight - pageTop);
    btnActivate->setGeometry(panelLeft, 24, panelWidth, 40);
    btnInfo->setGeometry(panelLeft, 214, panelWidth, 24);
    btnClose->setGeometry(panelLeft, 244, panelWidth, 24);
    sbStatus->setGeometry(0, clientHeight - statusHeight, clientWidth, statusHeight);
    // The first panel takes what the window grows by.
    statusPanels_[0]->setFixedWidth(kFirstPanelWidth + clientWidth - kClientWidth);
    // The user cannot resize the window; a later language change can still set another fixed size.
    setFixedSize(clientWidth, clientHeight);
}

// Legacy keys are migrated before any setting is read, so the reads below see the migrated keys.
void MainWindow::ReadStartupSettings()
{
    startSettings_ = std::make_unique<IniFile>(SettingsPath());
    // Fires when the event loop first runs. A showing after that finds no kept object and reads
    // the file again; if FillOnShow has already taken it, the reset does nothing.
    QTimer::singleShot(0, this, [this] { startSettings_.reset(); });
    IniFile& ini = *startSettings_;
    KeepStartupWriteError([&] { MigrateLegacyKeys(ini); });
    tray_->SetStartHint(TrayHintText(ini));
    const QString language = ReadTextSetting(ini, SettingKey::Language);
    SelectLanguage(language);
    // An unknown language gives no base, and the texts set by the constructor stay.
    if (const std::optional<int> base = LanguageBase(language)) {
        ApplyLanguage(*base);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(PlaceMainWindow(ini, screen != nullptr ? screen->size() : QSize()));
    const int tab = ReadIntegerSetting(ini, SettingKey::CurrentTab);
    // Accepts 0 to 5; a stored 6 or -1 selects profile 1.
    editor_->Bind(tab >= 0 && tab < kProfileCount ? tab : 1);
    {
        const QSignalBlocker quiet(tabsSet); // the first load happens when the window shows
        tabsSet->setCurrentIndex(editor_->Profile());
    }
    KeepStartupWriteError([&] { CreateMissingSections(ini); });
}

// Catches IniWriteError only, so other exceptions leave the constructor. The first message is kept
// when both start-up writes fail, and StartupWriteError hands it out.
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
