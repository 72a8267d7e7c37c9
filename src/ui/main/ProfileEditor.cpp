/*
 * Moves one profile between its section of the settings file and the controls of the page, and
 * notes in changes_ when the user touches a control. The constructor builds the controls first,
 * because connecting signals and installing event filters needs them to exist. A load runs under
 * loading_, which keeps focus moves it causes from counting as edits. A save reads the stored
 * profile again, lays the field values over it and writes the result, then drops the changed mark.
 * Changes of language run through ApplyTexts, which sets the captions and then arranges the page
 * around them.
 */
#include "ui/main/ProfileEditor.h"

#include "engine/NetworkCheck.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsPath.h"
#include "ui/main/Ipv6GroupBox.h"
#include "ui/main/NameFieldMarks.h"
#include "ui/main/NameFilters.h"
#include "ui/main/ProfileView.h"
#include "ui/widgets/DropDownBox.h"
#include "ui/widgets/ErrorReport.h"
#include "ui/widgets/OctetRowBox.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace quillon {

namespace {

constexpr int kComputerNameLength = 15;
// ApplyTexts puts these blanks before the group titles and PlaceCaptionCheckBox measures them, so
// both have to use this one string.
const QString kCheckBoxRoom = QStringLiteral("    ");

// Loading fills fields and flips radio buttons; none of that is the user touching a control.
class LoadingMark {
public:
    explicit LoadingMark(bool& loading) : loading_(loading), before_(loading) { loading_ = true; }
    // Restores the value found rather than false, so a load inside another load leaves the outer
    // mark standing.
    ~LoadingMark() { loading_ = before_; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    bool& loading_;
    bool before_;
};

// The group's check box (a sibling of the group) sits on the caption line, in the room the
// caption's leading blanks leave: as small as its mark and ending before the first letter,
// whatever the style and font.
void PlaceCaptionCheckBox(QGroupBox& group, QCheckBox& check)
{
    // The style decides where a caption sits, so it is asked with the same title and parts the
    // group is drawn with.
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    // Still in the group's own coordinates; adding group.x() and group.y() below turns it into the
    // parent's, where the check box lives.
    const int firstLetter = label.left() + group.fontMetrics().horizontalAdvance(kCheckBoxRoom);
    const int width = check.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &check);
    const int height = check.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &check);
    // With the group at x 4, the first letter at 20 and a mark 13 wide, the left edge is 4 + 20 -
    // 13 - 1 = 10. A mark too wide for the room stops at 0 instead of leaving the page.
    check.setGeometry(std::max(0, group.x() + firstLetter - width - 1),
                      group.y() + label.center().y() - height / 2, width, height);
}

// Focus that comes back after a menu or from another window has not moved into the control.
bool EntersControl(const QFocusEvent& event)
{
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

ProfileEditor::ProfileEditor(QTabBar& tabs, QWidget* parent) : QFrame(parent), tabs_(tabs)
{
    Build();
    ConnectFields();
    WatchChangeTriggers();
}

void ProfileEditor::ConnectFields()
{
    connect(c_.btnProxy, &QPushButton::clicked, this, &ProfileEditor::EditProxy);
    // toggled also comes from the button that loses the mark, so only the one switched on acts.
    connect(c_.radautoip, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            AutomaticAddressChosen();
    });
    connect(c_.radsetip, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            FixedAddressChosen();
    });
    for (OctetRowBox* row : {c_.rowIP, c_.rowSub, c_.rowGate, c_.rowDNSP, c_.rowDNSA, c_.rowWINS}) {
        for (OctetEdit* field : row->fields())
            connect(field, &OctetEdit::keyDown, this, &ProfileEditor::ChangesMade);
    }
    c_.rowIP->pairWithMask(*c_.rowSub);
    connect(c_.gbIPv6, &Ipv6GroupBox::edited, this, &ProfileEditor::ChangesMade);
    // The two family buttons exclude each other, so this one signal tells both directions: true
    // shows IPv6, false brings IPv4 back.
    connect(c_.btnIPv6, &QToolButton::toggled, this, &ProfileEditor::ShowFamily);
    // btnIPv6 has not toggled yet, so the first state is set by hand.
    ShowFamily(false);
    // activated comes only from a choice by the user; the setCurrentIndex() of a load does not
    // mark the profile changed.
    connect(c_.cboxZeilen, &QComboBox::activated, this, &ProfileEditor::ChangesMade);
    connect(c_.cboxZeilen, &DropDownBox::listOpening, this, [this] { c_.cboxZeilen->WidenList(); });
    // textChanged follows setText() too, so a name loaded from the file is filtered like a typed
    // one.
    connect(c_.txtComputerName, &QLineEdit::textChanged, this,
            [this] { FilterName(c_.txtComputerName, false); });
    connect(c_.txtWorkgroup, &QLineEdit::textChanged, this,
            [this] { FilterName(c_.txtWorkgroup, true); });
    // Slots run in the order they were connected, so in the two filtered fields the marks judge
    // the text the filter has left.
    for (QLineEdit* name : {c_.txtComputerName, c_.txtWorkgroup, c_.txtDNSDomain})
        connect(name, &QLineEdit::textChanged, this, &ProfileEditor::MarkNames);
}

// Entering these controls, or pressing a key in these edits, marks the profile changed; a
// double-click on a row's label clears the row, on the script label forgets the scripts. The
// labels that read current values belong to the current-values reader.
void ProfileEditor::WatchChangeTriggers()
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             c_.radsetip, c_.radautoip, c_.chkIP, c_.radsetdns, c_.radautodns, c_.chkDNS,
             c_.cboxZeilen, c_.chkComputerName, c_.chkWorkgroup, c_.chkDNSDomain, c_.chkWINS,
             c_.chkPrinter, c_.chkScript, c_.chkNetworkCheck, c_.chkProxy, c_.txtComputerName,
             c_.txtWorkgroup,
             c_.txtDNSDomain, c_.txtNetworkCheckHost}) {
        control->installEventFilter(this);
    }
    for (QLabel* label :
         {c_.lblIP, c_.lblSub, c_.lblGate, c_.lblDNSP, c_.lblDNSA, c_.lblWINS, c_.lblScript}) {
        label->installEventFilter(this);
    }
    // The limit holds for setText() as well: a longer stored name is shown cut to 15 characters.
    c_.txtComputerName->setMaxLength(kComputerNameLength);
}

bool ProfileEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Text fields count as touched on a key press, the other controls on gaining focus, since
    // walking through a text field changes nothing.
    const bool isEdit = watched == c_.txtComputerName || watched == c_.txtWorkgroup
        || watched == c_.txtDNSDomain || watched == c_.txtNetworkCheckHost;
    switch (event->type()) {
    case QEvent::FocusIn:
        // A load can disable the control that has the focus, which pushes the focus into another
        // one; loading_ keeps that from counting as a touch.
        if (!isEdit && !loading_ && EntersControl(*static_cast<QFocusEvent*>(event))) {
            ChangesMade();
        }
        break;
    case QEvent::KeyPress:
        if (isEdit) {
            ChangesMade();
        }
        break;
    case QEvent::MouseButtonDblClick: {
        const QString name = watched->objectName();
        Reported(this, [&] {
            if (name == QLatin1String("lblScript")) {
                ForgetScripts();
            } else {
                // A name that belongs to no octet row is ignored there.
                ClearRow(name);
            }
        });
        // Consumed here, so the watched widget does not handle the double-click itself.
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void ProfileEditor::Load(const QString& section)
{
    // Opens the settings file anew on each call, so the fields show what is stored and unsaved
    // edits are replaced.
    LoadFrom(IniFile(SettingsPath()), section);
}

void ProfileEditor::LoadFrom(const IniFile& ini, const QString& section)
{
    const LoadingMark loading(loading_);
    // Another section fills the fields but leaves profile_ alone, so a later Save(Section())
    // stores those values in the bound profile.
    const QString shown = section.isEmpty() ? Section() : section;
    const quillon::Profile profile = LoadProfile(ini, shown, ProfileReader::Editor);
    // Text that is no number becomes 0, the first adapter. With three adapters listed, "2" selects
    // the third and "3" selects none. The list has to be filled before the load.
    const int device = profile.deviceId.toInt();
    c_.cboxZeilen->setCurrentIndex(device < c_.cboxZeilen->count() ? device : -1);

    const FirstEntries entries = FirstEntriesOf(profile);
    // Emptied first, so an address this profile lacks cannot leave the octets of the one shown
    // before.
    for (OctetRowBox* row : {c_.rowIP, c_.rowSub, c_.rowGate, c_.rowDNSP, c_.rowDNSA, c_.rowWINS}) {
        row->clear();
    }
    c_.rowIP->setDotted(entries.ip);
    c_.rowSub->setDotted(entries.mask);
    c_.rowGate->setDotted(entries.gateway);
    c_.rowDNSP->setDotted(entries.dnsPreferred);
    c_.rowDNSA->setDotted(entries.dnsAlternate);
    c_.rowWINS->setDotted(entries.wins);

    // Set here as well as in the toggled handlers, because a radio button that is already checked
    // emits nothing.
    c_.radautodns->setEnabled(!profile.staticAddresses);
    SetRadio(profile.staticAddresses ? c_.radsetip : c_.radautoip, true);
    // After the address choice: switching to a fixed address checks radsetdns, and the stored DNS
    // choice must have the last word.
    SetRadio(profile.staticDnsServers ? c_.radsetdns : c_.radautodns, true);

    const ProfileGroups& groups = profile.groups;
    c_.chkIP->setChecked(groups.addresses);
    c_.chkDNS->setChecked(groups.dnsServers);
    c_.chkComputerName->setChecked(groups.computerName);
    c_.chkWorkgroup->setChecked(groups.workgroup);
    c_.chkDNSDomain->setChecked(groups.dnsDomain);
    c_.chkWINS->setChecked(groups.winsServers);
    c_.chkPrinter->setChecked(groups.printer);
    c_.chkScript->setChecked(groups.scripts);
    c_.chkProxy->setChecked(groups.proxy);
    // No field shows the whole proxy, so proxy_ carries it from here to ShownProfile; EditProxy
    // may replace it in between.
    proxy_ = profile.proxy;
    ShowProxyHint();
    c_.txtComputerName->setText(profile.computerName);
    c_.txtWorkgroup->setText(profile.workgroup);
    c_.txtDNSDomain->setText(profile.dnsDomain);
    c_.gbIPv6->ShowProfile(profile);
    // The network check is read apart from the profile, and Save writes it back by a call of its
    // own.
    const ProfileNetworkCheck check = ReadProfileNetworkCheck(ini, shown);
    c_.chkNetworkCheck->setChecked(check.ticked);
    c_.txtNetworkCheckHost->setText(check.target);
    ShowScriptLabel(profile.scripts.before.path, profile.scripts.after.path);
    SelectPrinterItem(profile.printerName);
    ColourMoreButtons(MoreMarksOf(profile));
}

void ProfileEditor::ShowScriptLabel(const QString& before, const QString& after)
{
    const ScriptLabelText text = ScriptLabelFor(before, after);
    c_.lblScriptPath->setText(text.caption);
    c_.lblScriptPath->setToolTip(text.hint);
}

void ProfileEditor::EditProxy()
{
    ProxyWindow window(proxy_, proxySources_, this);
    // Cancelling leaves proxy_ and the changed mark as they were; accepting marks the profile
    // changed even when nothing differs.
    if (window.exec() != QDialog::Accepted)
        return;
    proxy_ = window.proxy();
    ChangesMade();
    ShowProxyHint();
}

// The proxy's mode in words and its servers or script, on the button that edits it.
void ProfileEditor::ShowProxyHint()
{
    // Indexed by the mode, 0 to 2. Mode 2 stands for a script when there is an address for one,
    // otherwise for automatic detection.
    const Text modeText[] = {Text::NoProxy, Text::ManualProxy,
                             proxy_.autoConfigUrl.isEmpty() ? Text::AutoDetectProxy
                                                            : Text::ProxyScript};
    // Guards the array: any other mode gives no words, just the blank and the detail.
    const bool known = proxy_.mode >= 0 && proxy_.mode <= 2;
    const QString detail = proxy_.mode == 1 ? proxy_.servers : proxy_.autoConfigUrl;
    c_.btnProxy->setToolTip(
        (known ? LangText(modeText[proxy_.mode]) : QString()) + QLatin1Char(' ') + detail);
}

void ProfileEditor::SelectPrinterItem(const QString& name)
{
    c_.cboxPrinter->clear();
    // An empty name still adds one blank item, which ShownProfile reads back as an empty name.
    c_.cboxPrinter->addItem(name);
    c_.cboxPrinter->setCurrentIndex(0);
}

void ProfileEditor::SetAdapterItems(const QStringList& items)
{
    // Clearing drops the selection, so the profile's adapter shows again only once a load sets its
    // index.
    c_.cboxZeilen->clear();
    c_.cboxZeilen->addItems(items);
}

void ProfileEditor::ColourMoreButtons(const MoreMarks& marks)
{
    const auto colour = [this](QToolButton* button, bool more) {
        QPalette palette = button->palette();
        // Without further entries the button takes the page's text colour, since its own palette
        // may still hold the blue of the last profile.
        palette.setColor(QPalette::ButtonText,
                         more ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
        button->setPalette(palette);
    };
    colour(c_.btnMoreIP, marks.ip);
    colour(c_.btnMoreDNS, marks.dns);
    colour(c_.btnMoreWINS, marks.wins);
}

void ProfileEditor::SetRadio(QRadioButton* button, bool selected)
{
    if (selected) {
        // Checking one is enough: the other button of the exclusive set loses its mark by itself.
        button->setChecked(true);
        return;
    }
    // A radio button cannot be cleared on its own while it belongs to an exclusive set.
    button->setAutoExclusive(false);
    button->setChecked(false);
    // Switched back on at once, or later clicks could leave both buttons of the pair selected.
    button->setAutoExclusive(true);
}

void ProfileEditor::AutomaticAddressChosen()
{
    for (OctetRowBox* row : {c_.rowIP, c_.rowSub, c_.rowGate}) {
        row->setEnabled(false);
    }
    // Only makes automatic DNS available again; which DNS button is checked stays as it was.
    c_.radautodns->setEnabled(true);
}

void ProfileEditor::FixedAddressChosen()
{
    for (OctetRowBox* row : {c_.rowIP, c_.rowSub, c_.rowGate}) {
        row->setEnabled(true);
    }
    // Automatic DNS cannot be chosen beside a fixed address, so the choice moves to the fixed
    // servers as its button is disabled.
    c_.radsetdns->setChecked(true);
    c_.radautodns->setEnabled(false);
}

// The stored profile of `section` with the fields in place of what the editor shows of it.
quillon::Profile ProfileEditor::ShownProfile(const IniFile& ini, const QString& section) const
{
    quillon::Profile shown = LoadProfile(ini, section, ProfileReader::Editor);
    // The profile number is used as the tab index, so the tabs have to stand in the order of the
    // profiles.
    shown.name = tabs_.tabText(profile_);
    // With no adapter selected this stores "-1", which loads back as no selection.
    shown.deviceId = QString::number(c_.cboxZeilen->currentIndex());
    // The rows show just the first entry of each kind; the rest comes from the stored profile
    // loaded above. The values go by position: address, mask, gateway, both DNS servers, WINS.
    ReplaceFirstEntries(shown,
                        {c_.rowIP->dotted(), c_.rowSub->dotted(), c_.rowGate->dotted(),
                         c_.rowDNSP->dotted(), c_.rowDNSA->dotted(), c_.rowWINS->dotted()});
    shown.staticAddresses = c_.radsetip->isChecked();
    shown.staticDnsServers = c_.radsetdns->isChecked();
    // Filled by position too. Each value is a bool, so two swapped lines would compile and save
    // the wrong group's tick.
    shown.groups = {c_.chkIP->isChecked(),           c_.chkDNS->isChecked(),
                    c_.chkComputerName->isChecked(), c_.chkWorkgroup->isChecked(),
                    c_.chkDNSDomain->isChecked(),    c_.chkWINS->isChecked(),
                    c_.chkPrinter->isChecked(),      c_.chkScript->isChecked(),
                    c_.chkProxy->isChecked()};
    shown.proxy = proxy_;
    c_.gbIPv6->TakeInto(shown);
    shown.computerName = c_.txtComputerName->text();
    shown.workgroup = c_.txtWorkgroup->text();
    shown.dnsDomain = c_.txtDNSDomain->text();
    shown.printerName =
        c_.cboxPrinter->currentIndex() >= 0 ? c_.cboxPrinter->currentText() : QString();
    return shown;
}

void ProfileEditor::Save(const QString& section)
{
    IniFile ini(SettingsPath());
    if (section == kFavoriteSection) {
        // Works from the file, not from the fields: edits reach the favourite only after they have
        // been saved under Section().
        SaveFavorite(ini, Section());
    } else {
        IniBatch batch(ini);
        // ShownProfile is evaluated before WriteProfile runs, so it still reads the section as it
        // was before this save.
        WriteProfile(ini, section, ShownProfile(ini, section));
        WriteProfileNetworkCheck(ini, section,
                                 {c_.chkNetworkCheck->isChecked(), c_.txtNetworkCheckHost->text()});
        batch.commit();
    }
    // An exception above skips this line, and the profile then stays marked as changed.
    changes_ = false;
}

OctetRowBox* ProfileEditor::rowOf(const QString& labelName) const
{
    for (OctetRowBox* row : {c_.rowIP, c_.rowSub, c_.rowGate, c_.rowDNSP, c_.rowDNSA, c_.rowWINS}) {
        // A row's fields are named after its label with a number added: "lblSub" finds the row
        // whose first field is "lblSub1". A label without a row gives nullptr, which callers must
        // test.
        if (row->field(0)->objectName() == labelName + QLatin1Char('1')) {
            return row;
        }
    }
    return nullptr;
}

void ProfileEditor::ClearRow(const QString& labelName)
{
    OctetRowBox* row = rowOf(labelName);
    if (row == nullptr) {
        return;
    }
    row->clear();
    // Stores the whole page, so other pending edits are saved along with the cleared row; the load
    // then shows what the file holds.
    Save(Section());
    Load();
    tabs_.setFocus();
}

void ProfileEditor::ForgetScripts()
{
    IniFile ini(SettingsPath());
    // Goes to the file at once, without waiting for a save and without setting the changed mark;
    // the tick of chkScript stays.
    ForgetProfileScripts(ini, Section());
    ShowScriptLabel(QString(), QString());
}

void ProfileEditor::ShowFamily(bool ipv6)
{
    // The check boxes are siblings of their groups and would stay visible when a group is hidden,
    // so they are switched along with them.
    for (QWidget* ipv4 : std::initializer_list<QWidget*>{c_.gbIP, c_.chkIP, c_.gbDNS, c_.chkDNS})
        ipv4->setVisible(!ipv6);
    c_.gbIPv6->setVisible(ipv6);
    c_.gbIPv6->check()->setVisible(ipv6);
    // The switch lies over the caption line of the groups, so both buttons are put back on top.
    c_.btnIPv4->raise();
    c_.btnIPv6->raise();
}

void ProfileEditor::FilterName(QLineEdit* field, bool allowSpace)
{
    const FilteredName filtered = RemoveForbiddenNameCharacters(field->text(), allowSpace);
    // Negative means nothing was removed. This return also ends the recursion: the setText() below
    // sends textChanged, which leads back here with the filtered text.
    if (filtered.firstRemoved < 0) {
        return;
    }
    field->setText(filtered.text);
    // setText() moves the cursor to the end, so it goes back to where the first character fell
    // out. If the star is forbidden, "AB*CD" becomes "ABCD" with the cursor at 2, between B and C.
    field->setCursorPosition(static_cast<int>(filtered.firstRemoved));
}

void ProfileEditor::MarkNames()
{
    // The reboot text goes with the computer name and the workgroup; the DNS domain gets an empty
    // one.
    MarkNameField(*c_.txtComputerName,
                  NameProblem(NameField::ComputerName, c_.txtComputerName->text()), LangText(Text::ChangesRequireReboot));
    MarkNameField(*c_.txtWorkgroup, NameProblem(NameField::Workgroup, c_.txtWorkgroup->text()),
                  LangText(Text::ChangesRequireReboot));
    MarkNameField(*c_.txtDNSDomain, NameProblem(NameField::DnsDomain, c_.txtDNSDomain->text()),
                  QString());
}

void ProfileEditor::ApplyTexts()
{
    c_.gbIP->setTitle(kCheckBoxRoom + LangText(Text::Ip));
    c_.gbDNS->setTitle(kCheckBoxRoom + LangText(Text::DnsServer));
    // Measures the title, so it has to follow setTitle() whenever the language changes.
    PlaceCaptionCheckBox(*c_.gbIP, *c_.chkIP);
    PlaceCaptionCheckBox(*c_.gbDNS, *c_.chkDNS);
    c_.gbIPv6->ApplyTexts(kCheckBoxRoom);
    PlaceCaptionCheckBox(*c_.gbIPv6, *c_.gbIPv6->check());
    c_.btnIPv4->setToolTip(LangText(Text::Ipv4OrIpv6Hint));
    c_.btnIPv6->setToolTip(LangText(Text::Ipv4OrIpv6Hint));
    c_.btnZeilenRefresh->setText(LangText(Text::Refresh));
    c_.radautoip->setText(LangText(Text::ObtainAddressAutomatically));
    c_.radsetip->setText(LangText(Text::UseTheFollowingAddress));
    c_.radautodns->setText(LangText(Text::ObtainDnsAutomatically));
    c_.radsetdns->setText(LangText(Text::UseTheFollowingDnsServers));
    const auto label = [](QLabel* target, Text caption, Text hint) {
        target->setText(LangText(caption));
        target->setToolTip(LangText(hint));
    };
    label(c_.lblIP, Text::IpAddress, Text::DoubleClickToClear);
    label(c_.lblSub, Text::SubnetMask, Text::DoubleClickToClear);
    label(c_.lblGate, Text::DefaultGateway, Text::DoubleClickToClear);
    label(c_.lblDNSP, Text::PreferredDns, Text::DoubleClickToClear);
    label(c_.lblDNSA, Text::AlternateDns, Text::DoubleClickToClear);
    label(c_.lblComputerName, Text::PcName, Text::DoubleClickForCurrentValue);
    label(c_.lblWorkgroup, Text::Workgroup, Text::DoubleClickForCurrentValue);
    label(c_.lblDNSDomain, Text::DnsDomain, Text::DoubleClickForCurrentValue);
    label(c_.lblPrinter, Text::Printer, Text::DoubleClickForCurrentValue);
    label(c_.lblScript, Text::Script, Text::DoubleClickToClear);
    label(c_.lblWINS, Text::Wins, Text::DoubleClickToClear);
    label(c_.lblNetworkCheck, Text::NetworkCheck, Text::ProfileNetworkCheckHint);
    label(c_.lblProxy, Text::Proxy, Text::ProxyHint);
    // The tooltip of the proxy button is put together from translated words, so it is built again
    // here.
    ShowProxyHint();
    c_.chkNetworkCheck->setToolTip(LangText(Text::ProfileNetworkCheckHint));
    c_.txtNetworkCheckHost->setToolTip(LangText(Text::NetworkCheckHostHint));
    c_.gbReboot->setTitle(LangText(Text::Additional));
    c_.chkIP->setToolTip(QStringLiteral("IP ") + LangText(Text::ChangedOnlyIfChecked));
    c_.chkDNS->setToolTip(QStringLiteral("DNS ") + LangText(Text::ChangedOnlyIfChecked));
    c_.cboxZeilen->setToolTip(LangText(Text::RefreshAdaptersHint));
    // The marks carry translated text as well and are renewed even though no name has changed.
    MarkNames();
    c_.btnFavIP->setToolTip(LangText(Text::LoadFavouriteHint));
    c_.btnGetIP->setToolTip(LangText(Text::GetCurrentSettings));
    c_.btnFavDNS->setToolTip(LangText(Text::LoadFavouriteHint));
    c_.btnGetDNS->setToolTip(LangText(Text::GetCurrentSettings));
    c_.btnMoreIP->setToolTip(LangText(Text::AdditionalAddresses));
    c_.btnMoreDNS->setToolTip(LangText(Text::AdditionalAddresses));
    c_.btnMoreWINS->setToolTip(LangText(Text::AdditionalAddresses));
    // Comes last because the widths of labels and groups are measured from the captions set above.
    Arrange();
}

} // namespace quillon
