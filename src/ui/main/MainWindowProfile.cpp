/*
 * Connects the main window's controls and carries a profile between them and the settings file.
 * tabsSetChanges loads a section into the controls; CollectShownProfile and SaveSettings take the
 * way back. changes_ tells whether there are edits to save, and loading_ keeps focus events during
 * a load from setting it. On a tab change the old profile is saved first, then shownTab_ moves,
 * then the new one is loaded, so shownTab_ may trail the tab bar. Actions that open a side window
 * or activate a profile save first, because those work from the stored settings.
 */
#include "ui/main/MainWindow.h"

#include "engine/Activation.h"
#include "engine/AdapterDiscovery.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
#include "settings/ProfileRecord.h"
#include "settings/ProfileWriter.h"
#include "settings/SettingsPath.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/DropDownBox.h"
#include "ui/main/ErrorReport.h"
#include "ui/main/ProfileView.h"
#include "ui/main/ProgramVersion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolButton>

namespace quillon {

namespace {

// Profiles are numbered 0 to 5, and the number as text is the section name FormShow reads.
constexpr int kProfileCount = 6;
// In milliseconds, as setToolTipDuration expects: hints stay for five seconds.
constexpr int kHintPause = 5000;
constexpr int kNameLength = 255;
const QString kFavoriteSection = QStringLiteral("Fav");

// Loading fills fields and flips radio buttons; none of that is the user touching a control.
class LoadingMark {
public:
    // The earlier value is taken before the flag is raised, so a nested mark restores true and
    // only the outermost one ends the loading state.
    explicit LoadingMark(bool& loading) : loading_(loading), before_(loading) { loading_ = true; }
    ~LoadingMark() { loading_ = before_; }
    // A copy would restore the flag a second time, at the wrong moment.
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    bool& loading_;
    bool before_;
};

// Focus that comes back after a menu or from another window has not moved into the control.
bool EntersControl(const QFocusEvent& event)
{
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

void MainWindow::ConnectHandlers()
{
    // currentChanged arrives when the tab bar has already moved, which is why the handlers work
    // with shownTab_ for the old tab.
    connect(tabsSet, &QTabBar::currentChanged, this, &MainWindow::tabsSetChange);
    // toggled fires for both directions and for setChecked calls as well, so loading a profile
    // also enables or disables the address rows. The switch to off is ignored because the other
    // button's switch to on does the work.
    connect(radautoip, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radautoipClick();
    });
    connect(radsetip, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radsetipClick();
    });
    for (OctetRowBox* row : {rowIP, rowSub, rowGate, rowDNSP, rowDNSA, rowWINS}) {
        for (OctetEdit* field : row->fields()) {
            connect(field, &OctetEdit::keyDown, this, &MainWindow::lblIP1KeyDown);
            connect(field, &OctetEdit::notANumber, this, [this](const QString& text) {
                ShowErrorReport(this,
                                QStringLiteral("'%1' is not a valid integer value").arg(text));
            });
        }
    }
    // activated is emitted for a choice by the user, not for setCurrentIndex, so loading a profile
    // does not mark it changed.
    connect(cboxZeilen, &QComboBox::activated, this, &MainWindow::ChangesMade);
    connect(cboxZeilen, &DropDownBox::listOpening, this, [this] { WidenDropDown(*cboxZeilen); });
    connect(cboxPrinter, &DropDownBox::listOpening, this, &MainWindow::cboxPrinterDropDown);
    connect(btnZeilenRefresh, &QPushButton::clicked, this, &MainWindow::btnZeilenRefreshClick);
    // One handler serves the three buttons, since they open the same window.
    for (QToolButton* more : {btnMoreIP, btnMoreDNS, btnMoreWINS}) {
        connect(more, &QToolButton::clicked, this, &MainWindow::btnMoreIPClick);
    }
    connect(btnScript, &QPushButton::clicked, this, &MainWindow::btnScriptClick);
    connect(btnActivate, &QPushButton::clicked, this, &MainWindow::btnActivateClick);
    connect(btnInfo, &QPushButton::clicked, this, &MainWindow::btnInfoClick);
    connect(btnClose, &QPushButton::clicked, this, &MainWindow::btnCloseClick);
    connect(btnGetIP, &QToolButton::clicked, this, &MainWindow::btnGetIPClick);
    connect(btnGetDNS, &QToolButton::clicked, this, &MainWindow::btnGetDNSClick);
    connect(btnFavIP, &QToolButton::clicked, this, &MainWindow::btnFavIPClick);
    connect(btnFavDNS, &QToolButton::clicked, this, &MainWindow::btnFavDNSClick);
    // textChanged, unlike textEdited, also covers text set by code, so loaded and fetched names
    // are filtered too.
    connect(txtComputerName, &QLineEdit::textChanged, this, &MainWindow::txtComputerNameChange);
    connect(txtWorkgroup, &QLineEdit::textChanged, this, &MainWindow::txtWorkgroupChange);
    connect(Tab_PopUp_, &QMenu::aboutToShow, this, &MainWindow::Tab_PopUpPopup);
    connect(Rename1, &QAction::triggered, this, &MainWindow::Rename1Click);
    connect(ClearCurrentSettings1, &QAction::triggered, this,
            &MainWindow::ClearCurrentSettings1Click);
    connect(SaveasFavorite1, &QAction::triggered, this, &MainWindow::SaveasFavorite1Click);
    connect(LoadFavorite1, &QAction::triggered, this, &MainWindow::LoadFavorite1Click);
    connect(ShowinTray1, &QAction::triggered, this, &MainWindow::ShowinTray1Click);
    connect(TNA_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::DoubleClick) {
            TNADblClick();
        } else if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) {
            ShowTrayMenu();
        }
    });
}

// Entering these controls, or pressing a key in these edits, marks the profile changed; the
// labels answer double-clicks; the tabs report the mouse and open their menu.
void MainWindow::WatchChangeTriggers()
{
    // The element type is spelled out because pointers to different widget classes give no common
    // type to deduce.
    for (QWidget* control : std::initializer_list<QWidget*>{
             radsetip, radautoip, chkIP, radsetdns, radautodns, chkDNS, cboxZeilen, chkComputerName,
             chkWorkgroup, chkDNSDomain, chkWINS, chkPrinter, chkScript, txtComputerName,
             txtWorkgroup, txtDNSDomain, tabsSet}) {
        control->installEventFilter(this);
    }
    // eventFilter tells these labels apart by object name, so the names set on them must match the
    // strings compared there.
    for (QLabel* label : {lblIP, lblSub, lblGate, lblDNSP, lblDNSA, lblWINS, lblComputerName,
                          lblWorkgroup, lblDNSDomain, lblPrinter, lblScript}) {
        label->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool isEdit =
        watched == txtComputerName || watched == txtWorkgroup || watched == txtDNSDomain;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Edits count by key press and the tabs not at all; for the other controls, gaining focus
        // is enough to mark the profile changed, even if the value stays the same.
        if (!isEdit && watched != tabsSet && !loading_
            && EntersControl(*static_cast<QFocusEvent*>(event))) {
            ChangesMade();
        }
        break;
    case QEvent::KeyPress:
        if (isEdit) {
            ChangesMade();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press is not consumed: it goes on to the tab bar, which still has to switch tabs.
        if (watched == tabsSet) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            tabsSetMouseDown(mouse->button(), event->type() == QEvent::MouseButtonDblClick,
                             mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const QString name = watched->objectName();
            Reported(this, [&] {
                if (name == QLatin1String("lblComputerName")) {
                    lblComputerNameDblClick();
                } else if (name == QLatin1String("lblWorkgroup")) {
                    lblWorkgroupDblClick();
                } else if (name == QLatin1String("lblDNSDomain")) {
                    lblDNSDomainDblClick();
                } else if (name == QLatin1String("lblPrinter")) {
                    lblPrinterDblClick();
                } else if (name == QLatin1String("lblScript")) {
                    lblScriptDblClick();
                } else {
                    // The remaining names are tried as address rows: "lblIP" clears rowIP, and a
                    // name without a row does nothing.
                    ClearIPFields(name);
                }
            });
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (watched == tabsSet) {
            Tab_PopUp_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::ChangesMade()
{
    changes_ = true;
}

void MainWindow::lblIP1KeyDown()
{
    ChangesMade();
}

// Must run while shownTab_ still names the old tab, because CollectShownProfile takes the profile
// name from it.
void MainWindow::tabsSetChanging()
{
    if (changes_) {
        SaveSettings(CurrentSection());
    }
}

void MainWindow::tabsSetChange(int index)
{
    // Stays false when the save throws, which is how the code after Reported learns of the
    // failure.
    bool saved = false;
    Reported(this, [&] {
        tabsSetChanging();
        saved = true;
    });
    if (!saved) {
        // The edits exist only in the controls: staying on their tab keeps them for the next save.
        const QSignalBlocker quiet(tabsSet);
        tabsSet->setCurrentIndex(shownTab_);
        return;
    }
    shownTab_ = index;
    Reported(this, [&] { tabsSetChanges(); });
    tabsSet->setFocus();
}

// Reloads after a section has been stored elsewhere. A section that is not on display needs
// nothing, since it is read from the file when its tab is selected.
void MainWindow::SideWindowStored(const QString& section)
{
    if (section != CurrentSection())
        return;
    Reported(this, [&] { tabsSetChanges(); });
    tabsSet->setFocus();
}

// An empty section means the current one. Another name, such as the favourite passed by
// LoadFavorite1Click, changes what is shown but not where the next save goes. changes_ is left as
// it is, so callers may set it before the load.
void MainWindow::tabsSetChanges(const QString& section)
{
    const LoadingMark loading(loading_);
    const IniFile ini(SettingsPath());
    const ProfileRecord profile =
        ReadProfile(ini, section.isEmpty() ? CurrentSection() : section, ProfileReader::Editor);
    const int device = profile.deviceId.toInt();
    // toInt gives 0 for missing or non-numeric text, which selects the first adapter. With three
    // adapters listed, 2 is selected as it stands and 5 becomes -1, no selection.
    cboxZeilen->setCurrentIndex(device < cboxZeilen->count() ? device : -1);

    const FirstEntries entries = FirstEntriesOf(profile);
    for (OctetRowBox* row : {rowIP, rowSub, rowGate, rowDNSP, rowDNSA, rowWINS}) {
        row->clear();
    }
    rowIP->setDotted(entries.ip);
    rowSub->setDotted(entries.mask);
    rowGate->setDotted(entries.gateway);
    rowDNSP->setDotted(entries.dnsPreferred);
    rowDNSA->setDotted(entries.dnsAlternate);
    rowWINS->setDotted(entries.wins);

    // Set directly because the toggled handlers stay silent when the IP radio button already has
    // the right state.
    radautodns->setEnabled(!profile.ipRadio);
    SetRadio(profile.ipRadio ? radsetip : radautoip, true);
    // Has to follow the IP choice: switching to radsetip also checks radsetdns, and the profile's
    // own DNS setting must have the last word.
    SetRadio(profile.dnsRadio ? radsetdns : radautodns, true);

    chkIP->setChecked(profile.chkIP);
    chkDNS->setChecked(profile.chkDNS);
    chkComputerName->setChecked(profile.chkComputername);
    chkWorkgroup->setChecked(profile.chkWorkgroup);
    chkDNSDomain->setChecked(profile.chkDNSDomain);
    chkWINS->setChecked(profile.chkWINS);
    chkPrinter->setChecked(profile.chkPrinter);
    chkScript->setChecked(profile.chkScript);
    txtComputerName->setText(profile.computerName);
    txtWorkgroup->setText(profile.workgroup);
    txtDNSDomain->setText(profile.dnsDomain);
    ShowScriptLabel(profile.scriptPath, profile.scriptPath2);
    SelectPrinterItem(profile.printerName);
    ColourMoreButtons(profile.ipList, profile.gatewayList, profile.dnsList, profile.winsList);
}

void MainWindow::ShowScriptLabel(const QString& before, const QString& after)
{
    const ScriptLabelText text = ScriptLabelFor(before, after);
    lblScriptPath->setText(text.caption);
    lblScriptPath->setToolTip(text.hint);
}

void MainWindow::SelectPrinterItem(const QString& name)
{
    // The box holds just this one entry until its list is opened, when cboxPrinterDropDown
    // replaces it with the installed printers. An empty name still adds an entry, which is then
    // saved as empty.
    cboxPrinter->clear();
    cboxPrinter->addItem(name);
    cboxPrinter->setCurrentIndex(0);
}

void MainWindow::ColourMoreButtons(const QString& ipList, const QString& gatewayList,
                                   const QString& dnsList, const QString& winsList)
{
    const MoreMarks marks = MoreMarksOf(ipList, gatewayList, dnsList, winsList);
    const auto colour = [this](QToolButton* button, bool more) {
        // A changed copy of the palette takes effect only through setPalette. Unmarked buttons
        // take the window's own text colour, so they follow its palette.
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
                         more ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
        button->setPalette(palette);
    };
    colour(btnMoreIP, marks.ip);
    colour(btnMoreDNS, marks.dns);
    colour(btnMoreWINS, marks.wins);
}

void MainWindow::SetRadio(QRadioButton* button, bool selected)
{
    // Checking needs no detour, as the exclusive set unchecks the other button itself. Clearing
    // emits toggled(false), which the connected handlers ignore.
    if (selected) {
        button->setChecked(true);
        return;
    }
    // A radio button cannot be cleared on its own while it belongs to an exclusive set.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void MainWindow::radautoipClick()
{
    // The rows are disabled but keep their texts, so CollectShownProfile still picks them up and
    // switching back shows them again.
    for (OctetRowBox* row : {rowIP, rowSub, rowGate}) {
        row->setEnabled(false);
    }
    radautodns->setEnabled(true);
}

void MainWindow::radsetipClick()
{
    for (OctetRowBox* row : {rowIP, rowSub, rowGate}) {
        row->setEnabled(true);
    }
    // A fixed address rules out automatic DNS. The selection moves before radautodns is disabled,
    // so this switch does not leave a disabled button checked.
    radsetdns->setChecked(true);
    radautodns->setEnabled(false);
}

ShownProfile MainWindow::CollectShownProfile() const
{
    ShownProfile shown;
    // Not the tab bar's current tab: during a tab change the bar already shows the new profile
    // while the controls still hold the old one.
    shown.name = tabsSet->tabText(shownTab_);
    shown.deviceIndex = cboxZeilen->currentIndex();
    shown.ip = rowIP->texts();
    shown.mask = rowSub->texts();
    shown.gateway = rowGate->texts();
    shown.dnsPreferred = rowDNSP->texts();
    shown.dnsAlternate = rowDNSA->texts();
    shown.wins = rowWINS->texts();
    shown.ipRadio = radsetip->isChecked();
    shown.dnsRadio = radsetdns->isChecked();
    shown.chkIP = chkIP->isChecked();
    shown.chkDNS = chkDNS->isChecked();
    shown.chkComputername = chkComputerName->isChecked();
    shown.chkWorkgroup = chkWorkgroup->isChecked();
    shown.chkDNSDomain = chkDNSDomain->isChecked();
    shown.chkWINS = chkWINS->isChecked();
    shown.chkScript = chkScript->isChecked();
    shown.chkPrinter = chkPrinter->isChecked();
    shown.computerName = txtComputerName->text();
    shown.workgroup = txtWorkgroup->text();
    shown.dnsDomain = txtDNSDomain->text();
    // No selection, as cboxPrinterDropDown leaves it until an entry is picked, is saved as an
    // empty name.
    shown.printerName = cboxPrinter->currentIndex() >= 0 ? cboxPrinter->currentText() : QString();
    return shown;
}

void MainWindow::SaveSettings(const QString& section)
{
    IniFile ini(SettingsPath());
    // The favourite is made from the current section of the settings file; any other section is
    // written from the controls.
    if (section == kFavoriteSection) {
        SaveFavorite(ini, CurrentSection());
    } else {
        SaveProfile(ini, section, CollectShownProfile());
    }
    // Not reached when saving throws, so the edits stay marked and the next occasion tries again.
    changes_ = false;
}

OctetRowBox* MainWindow::rowOf(const QString& labelName) const
{
    for (OctetRowBox* row : {rowIP, rowSub, rowGate, rowDNSP, rowDNSA, rowWINS}) {
        // A row is known by its first field: "lblIP" matches the field named "lblIP1". Renaming a
        // label or field breaks the link and the lookup returns null.
        if (row->field(0)->objectName() == labelName + QLatin1Char('1')) {
            return row;
        }
    }
    return nullptr;
}

void MainWindow::ClearIPFields(const QString& labelName)
{
    OctetRowBox* row = rowOf(labelName);
    if (row == nullptr) {
        return;
    }
    row->clear();
    // The cleared row is stored and then read back, so the row and the colours of the More buttons
    // show what the save left in the section.
    SaveSettings(CurrentSection());
    tabsSetChanges();
    tabsSet->setFocus();
}

void MainWindow::Rename1Click()
{
    // Set before the dialog opens, so the profile counts as changed even when the dialog is
    // cancelled.
    ChangesMade();
    const QString caption = QLatin1Char('"') + tabsSet->tabText(shownTab_) + QLatin1Char('"');
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RenameDialog"));
    dialog.setWindowTitle(LangText(100) + caption);
    dialog.setLabelText(LangText(101) + caption);
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(LangText(9));
    // QInputDialog has no length setting of its own, so the limit goes on its inner edit. The
    // left() call below applies it again and holds even if no edit is found.
    if (auto* input = dialog.findChild<QLineEdit*>()) {
        input->setMaxLength(kNameLength);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.textValue().left(kNameLength);
    // The tab changes before the file does. If the write fails, the new name is still on the tab,
    // where the next save collects it.
    tabsSet->setTabText(shownTab_, name);
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        ini.writeString(CurrentSection(), QStringLiteral("name"), name);
    });
}

void MainWindow::ClearCurrentSettings1Click()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        // The reload then shows what ReadProfile gives for an empty section. The tab keeps its
        // caption, and the next save collects it as the name.
        ini.eraseSection(CurrentSection());
        ChangesMade();
        tabsSetChanges();
    });
}

void MainWindow::ShowSideWindow(QWidget* window)
{
    if (window == nullptr) {
        return;
    }
    // show() does nothing for a window that is already visible, so raising and activating bring it
    // forward.
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::btnMoreIPClick()
{
    Reported(this, [&] {
        // Stored before the window opens, so edits made up to here survive the reload that
        // SideWindowStored does later.
        SaveSettings(CurrentSection());
        tabsSetChanges();
        ShowSideWindow(additionalAddresses_);
    });
}

void MainWindow::btnScriptClick()
{
    Reported(this, [&] {
        ChangesMade();
        SaveSettings(CurrentSection());
        tabsSetChanges();
        ShowSideWindow(scripts_);
    });
}

void MainWindow::btnActivateClick()
{
    Reported(this, [&] {
        if (changes_) {
            // The worker is given the settings path, not the controls, so edits must be in the
            // file first. If the save throws, nothing is activated.
            SaveSettings(CurrentSection());
        }
        ActivateProfile(shownTab_);
    });
}

void MainWindow::ActivateProfile(int profile)
{
    if (progress_ == nullptr) {
        return;
    }
    // The profile number has to be in the shared state before the worker is started.
    TheActivationState().ProfileToActivate = QString::number(profile);
    // Pending events are handled here, so other handlers of this window can run before the
    // progress window appears.
    QCoreApplication::processEvents();
    progress_->ShowAndRaise();
    StartActivationWorker(platform_, *progress_, SettingsPath(), StartMode::Normal);
}

void MainWindow::SetAdapterItems(const QStringList& items)
{
    // Clearing drops the selection and adding items selects the first, so callers set the wanted
    // index afterwards.
    cboxZeilen->clear();
    cboxZeilen->addItems(items);
}

void MainWindow::btnZeilenRefreshClick()
{
    ChangesMade();
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        SetAdapterItems(RefreshAdapterList(platform_.adapters(), ini));
        // Whatever was selected before, the first adapter is chosen; with the profile marked
        // changed, that index is what the next save collects.
        cboxZeilen->setCurrentIndex(0);
    });
}

void MainWindow::WidenDropDown(QComboBox& box)
{
    // Texts are measured in the window's font, and just the popup list is widened, not the box.
    // The items must be in place first, since they supply the widths.
    QList<int> widths;
    const QFontMetrics metrics(font());
    for (int i = 0; i < box.count(); ++i) {
        widths.append(metrics.horizontalAdvance(box.itemText(i)));
    }
    box.view()->setMinimumWidth(WidenDropDownWidth(widths, box.maxVisibleItems(), box.width()));
}

void MainWindow::btnInfoClick()
{
    ShowSideWindow(options_);
}

void MainWindow::FormShow()
{
    statusPanels_[2]->setText(ProgramVersion());
    // The search reaches nested children as well, but a widget created later keeps the default
    // duration.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setToolTipDuration(kHintPause);
    }
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        for (int i = 0; i < kProfileCount; ++i) {
            tabsSet->setTabText(i, ini.readString(QString::number(i), QStringLiteral("name"), {}));
        }
        // The adapters must be listed before tabsSetChanges, which checks the stored device index
        // against their count; with an empty box it would select none.
        SetAdapterItems(RestoreAdapterList(platform_.adapters(), ini));
        tabsSetChanges();
    });
    tabsSet->setFocus();
}

} // namespace quillon
