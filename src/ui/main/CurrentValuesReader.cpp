/*
 * Connects the editor's buttons, labels and printer list to code that copies values from the
 * machine or from the stored favourite into the editor's controls. Machine reads query the
 * adapters anew on each click and pick one by the row chosen in the adapter list. Favourite reads
 * open the settings file anew each time. Nothing is cached between clicks: the object holds just
 * references to the platform and the editor. Where a value cannot be used, SnapshotError carries
 * the reason to a message box.
 */
#include "ui/main/CurrentValuesReader.h"

#include "engine/AdapterDiscovery.h"
#include "engine/ProxyValues.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "settings/Profile.h"
#include "settings/SettingsPath.h"
#include "ui/main/AdapterErrorMessage.h"
#include "ui/main/Ipv6GroupBox.h"
#include "ui/main/ProfileEditor.h"
#include "ui/widgets/DropDownBox.h"
#include "ui/widgets/ErrorReport.h"
#include "ui/widgets/OctetRowBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace quillon {

namespace {

// The position is a combo box index, which is -1 when nothing is chosen, so it is checked before
// use. The result refers into the given list and is valid only as long as that list lives.
const AdapterState& StateAt(const QList<DiscoveredAdapter>& adapters, int position)
{
    if (position < 0 || position >= adapters.size()) {
        throw SnapshotError(
            QStringLiteral("List index out of bounds (%1)").arg(position).toStdString());
    }
    return adapters[position].state;
}

// An address the adapter reports, into a row; one that is not dotted in four parts is an error.
void FillRow(OctetRowBox& row, const QString& address)
{
    // Only the number of parts is checked: an empty string gives one part and throws, while four
    // parts of any text are passed on to the row.
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        throw SnapshotError(
            QStringLiteral("'%1' is not an address of four parts").arg(address).toStdString());
    }
    row.setTexts({parts[0], parts[1], parts[2], parts[3]});
}

void PlainMessage(QWidget* parent, const QString& text)
{
    // Plain text keeps characters such as < in an error's message from being read as markup.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillon"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

// The editor is the QObject parent and so deletes this reader, which is why the lambdas given to
// it below can hold this.
CurrentValuesReader::CurrentValuesReader(Platform& platform, ProfileEditor& editor)
    : QObject(&editor), platform_(platform), editor_(editor)
{
    const ProfileEditor::Controls& c = editor.controls();
    connect(c.btnGetIP, &QToolButton::clicked, this, &CurrentValuesReader::ReadAddresses);
    connect(c.btnGetDNS, &QToolButton::clicked, this, &CurrentValuesReader::ReadDnsServers);
    connect(c.btnFavIP, &QToolButton::clicked, this, &CurrentValuesReader::TakeFavoriteAddresses);
    connect(c.btnFavDNS, &QToolButton::clicked, this, &CurrentValuesReader::TakeFavoriteDnsServers);
    connect(c.gbIPv6->currentValueButton(), &QToolButton::clicked, this,
            &CurrentValuesReader::ReadIpv6);
    connect(c.gbIPv6->favoriteButton(), &QToolButton::clicked, this,
            &CurrentValuesReader::TakeFavoriteIpv6);
    connect(c.btnZeilenRefresh, &QPushButton::clicked, this, &CurrentValuesReader::RefreshAdapters);
    // Both sources are functions, not values, so each request reads the desktop or the settings
    // file as it is at that moment.
    editor.SetProxySources({[this] { return CurrentProxy(); },
                            [] {
                                return LoadProfile(IniFile(SettingsPath()), kFavoriteSection,
                                                   ProfileReader::Editor)
                                    .proxy;
                            }});
    // The printers are fetched when the list opens, so building the editor does not have to query
    // them.
    connect(c.cboxPrinter, &DropDownBox::listOpening, this, &CurrentValuesReader::ListPrinters);
    // QLabel has no double-click signal, so the labels' events are caught in eventFilter.
    for (QLabel* label : {c.lblComputerName, c.lblWorkgroup, c.lblDNSDomain, c.lblPrinter}) {
        label->installEventFilter(this);
    }
}

bool CurrentValuesReader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick) {
        return QObject::eventFilter(watched, event);
    }
    const ProfileEditor::Controls& c = editor_.controls();
    Reported(&editor_, [&] {
        if (watched == c.lblComputerName) {
            ReadComputerName();
        } else if (watched == c.lblWorkgroup) {
            ReadWorkgroup();
        } else if (watched == c.lblDNSDomain) {
            ReadDnsDomain();
        } else if (watched == c.lblPrinter) {
            ReadDefaultPrinter();
        }
    });
    // The double-click is used up here and does not reach the label.
    return true;
}

void CurrentValuesReader::ShowAdapterError(const std::exception& error)
{
    PlainMessage(&editor_, AdapterErrorMessage(error));
}

void CurrentValuesReader::ReadAddresses()
{
    const ProfileEditor::Controls& c = editor_.controls();
    // Called before the check for an empty list, so a click with no adapter chosen still goes
    // through ChangesMade.
    editor_.ChangesMade();
    if (c.cboxZeilen->currentText().isEmpty()) {
        return;
    }
    // The query has a try block of its own because its failure is shown as a plain error report,
    // while an unusable adapter state below gets the longer adapter message.
    QList<DiscoveredAdapter> adapters;
    try {
        adapters = QueryAdapters(platform_.adapters());
    } catch (const std::exception& error) {
        ShowErrorReport(&editor_, QString::fromUtf8(error.what()));
        return;
    }
    try {
        const AdapterState& state = StateAt(adapters, c.cboxZeilen->currentIndex());
        // A fixed address also switches DNS to the manual choice; with DHCP the DNS radio buttons
        // stay as they were.
        if (state.dhcp) {
            c.radautoip->setChecked(true);
        } else {
            c.radsetip->setChecked(true);
            c.radsetdns->setChecked(true);
        }
        // By now the radio buttons already show the adapter's mode; only the address rows keep
        // their former contents when there is no address to show.
        if (state.addresses.empty()) {
            PlainMessage(&editor_, LangText(Text::CableNotConnected) + QStringLiteral("\n\r") + LangText(Text::CurrentSettingsNeedConnection));
            return;
        }
        // Only the first address and first gateway are shown. The adapter gives a prefix length,
        // which the row needs as a dotted mask: 24 becomes 255.255.255.0. If a later row throws,
        // the rows filled before it keep their new values.
        FillRow(*c.rowIP, state.addresses.front().address);
        FillRow(*c.rowSub, MaskOfPrefix(state.addresses.front().prefixLength));
        if (state.gateways.empty()) {
            c.rowGate->clear();
        } else {
            FillRow(*c.rowGate, state.gateways.front().address);
        }
    } catch (const SnapshotError& error) {
        ShowAdapterError(error);
    }
}

void CurrentValuesReader::ReadDnsServers()
{
    const ProfileEditor::Controls& c = editor_.controls();
    editor_.ChangesMade();
    if (c.cboxZeilen->currentText().isEmpty()) {
        return;
    }
    try {
        // The adapter list is a temporary that lives until the end of this statement; value_or
        // copies the servers out of it in time. An adapter that reports no server list at all is
        // treated like one with an empty list.
        const QStringList servers =
            StateAt(QueryAdapters(platform_.adapters()), c.cboxZeilen->currentIndex())
                .dnsServers.value_or(QStringList());
        // No servers means automatic DNS with both rows cleared. With one server, the first row
        // takes it and the alternate row is cleared, so no old entry remains beside the new one.
        if (servers.isEmpty()) {
            c.radautodns->setChecked(true);
            c.rowDNSP->clear();
        } else {
            c.radsetdns->setChecked(true);
            FillRow(*c.rowDNSP, servers[0]);
        }
        if (servers.size() >= 2) {
            FillRow(*c.rowDNSA, servers[1]);
        } else {
            c.rowDNSA->clear();
        }
    } catch (const std::exception& error) {
        ShowAdapterError(error);
    }
}

void CurrentValuesReader::ReadIpv6()
{
    const ProfileEditor::Controls& c = editor_.controls();
    editor_.ChangesMade();
    if (c.cboxZeilen->currentText().isEmpty()) {
        return;
    }
    try {
        // A copy, not a reference as in ReadAddresses: the queried list is gone after this
        // statement, and the state is still needed below.
        const AdapterState state =
            StateAt(QueryAdapters(platform_.adapters()), c.cboxZeilen->currentIndex());
        // Without IPv6 data the group keeps what it shows.
        if (!state.ipv6) {
            PlainMessage(&editor_, LangText(Text::Ipv6NotReported));
            return;
        }
        c.gbIPv6->ShowCurrent(*state.ipv6);
    } catch (const std::exception& error) {
        ShowAdapterError(error);
    }
}

void CurrentValuesReader::ReadComputerName()
{
    editor_.controls().txtComputerName->setText(CurrentComputerName(platform_.identity()));
}

void CurrentValuesReader::ReadWorkgroup()
{
    editor_.controls().txtWorkgroup->setText(CurrentWorkgroupName(platform_.identity()));
}

void CurrentValuesReader::ReadDnsDomain()
{
    const ProfileEditor::Controls& c = editor_.controls();
    QList<DiscoveredAdapter> adapters;
    try {
        adapters = QueryAdapters(platform_.adapters());
    } catch (const PlatformError&) {
        return; // the domain is a convenience; an unreachable service changes nothing
    }
    try {
        // There is no check for an empty adapter list here; with nothing chosen, the index -1
        // makes StateAt throw and the adapter message appears.
        c.txtDNSDomain->setText(StateAt(adapters, c.cboxZeilen->currentIndex()).dnsDomain);
    } catch (const SnapshotError& error) {
        ShowAdapterError(error);
    }
}

void CurrentValuesReader::ReadDefaultPrinter()
{
    editor_.SelectPrinterItem(CurrentDefaultPrinter(platform_.printers()));
}

void CurrentValuesReader::ListPrinters()
{
    DropDownBox* printers = editor_.controls().cboxPrinter;
    editor_.ChangesMade();
    printers->clear();
    printers->addItems(InstalledPrinters(platform_.printers()));
    // Adding items to an empty combo box selects the first one. Resetting the index keeps the
    // opening list from choosing a printer the user did not pick. The widening comes last because
    // it needs the items in place.
    printers->setCurrentIndex(-1);
    printers->WidenList();
}

void CurrentValuesReader::RefreshAdapters()
{
    editor_.ChangesMade();
    Reported(&editor_, [&] {
        IniFile ini(SettingsPath());
        editor_.SetAdapterItems(RefreshAdapterList(platform_.adapters(), ini));
        // The old selection belonged to the replaced items, so the first adapter is chosen after a
        // refresh.
        editor_.controls().cboxZeilen->setCurrentIndex(0);
    });
}

void CurrentValuesReader::ShowStoredAdapters(const IniFile& ini)
{
    editor_.SetAdapterItems(RestoreAdapterList(platform_.adapters(), ini));
}

// The favourite's rows come from its one-octet keys; a favourite saved by Save as Favorite has
// none, so then the first entries of its address lists stand in for them.
void CurrentValuesReader::FillFavoriteRows(const IniFile& ini, const QList<OctetRowBox*>& rows,
                                           const QStringList& keyPrefixes,
                                           const QStringList& fromLists)
{
    // One decision covers all rows: if a single key such as IP1 exists, every row is read from its
    // octet keys and the lists are ignored, so values from the two sources are never mixed.
    bool anyOctetKey = false;
    for (const QString& prefix : keyPrefixes) {
        for (int k = 1; k <= 4; ++k) {
            anyOctetKey =
                anyOctetKey || ini.valueExists(kFavoriteSection, prefix + QString::number(k));
        }
    }
    // The three lists run in parallel: row r goes with prefix r and list entry r, so callers must
    // pass them in the same order and at equal length.
    for (int r = 0; r < rows.size(); ++r) {
        if (anyOctetKey) {
            OctetRow texts;
            for (int k = 0; k < 4; ++k) {
                // Octets count from 0 in the row but from 1 in the keys: with the prefix Sub, k =
                // 2 reads Sub3. A missing key gives an empty octet.
                texts[k] =
                    ini.readString(kFavoriteSection, keyPrefixes[r] + QString::number(k + 1), {});
            }
            rows[r]->setTexts(texts);
        } else {
            // Cleared first, so the row does not depend on what it held before when the favourite
            // has no entry for it.
            rows[r]->clear();
            rows[r]->setDotted(fromLists[r]);
        }
    }
}

std::optional<ProfileProxy> CurrentValuesReader::CurrentProxy()
{
    // No desktop proxy support, support that is not available and a read without a result all end
    // the same way, as no proxy.
    DesktopProxy* desktop = platform_.desktopProxy();
    if (desktop == nullptr || !desktop->Available())
        return std::nullopt;
    const std::optional<ProxySettings> proxy = desktop->Read();
    if (!proxy)
        return std::nullopt;
    return StoredProfileProxy(*proxy);
}

void CurrentValuesReader::TakeFavoriteAddresses()
{
    editor_.ChangesMade();
    const ProfileEditor::Controls& c = editor_.controls();
    Reported(&editor_, [&] {
        const IniFile ini(SettingsPath());
        const Profile favorite = LoadProfile(ini, kFavoriteSection, ProfileReader::Editor);
        // value(0) gives an empty entry when the favourite has no addresses, so a favourite
        // without any leaves the rows empty instead of failing.
        const AddressWithMask firstIp = favorite.addresses.value(0);
        FillFavoriteRows(
            ini, {c.rowIP, c.rowSub, c.rowGate},
            {QStringLiteral("IP"), QStringLiteral("Sub"), QStringLiteral("Gate")},
            {firstIp.address, firstIp.mask.value_or(QString()), favorite.gateways.value(0)});
        // The two radio buttons come from different sources: the manual one from the loaded
        // profile, the automatic one straight from its own key, which counts as false when
        // missing.
        ProfileEditor::SetRadio(c.radsetip, favorite.staticAddresses);
        ProfileEditor::SetRadio(
            c.radautoip, ini.readBool(kFavoriteSection, QStringLiteral("IPradioauto"), false));
        c.chkIP->setChecked(favorite.groups.addresses);
    });
}

void CurrentValuesReader::TakeFavoriteIpv6()
{
    editor_.ChangesMade();
    Reported(&editor_, [&] {
        const IniFile ini(SettingsPath());
        editor_.controls().gbIPv6->ShowProfile(
            LoadProfile(ini, kFavoriteSection, ProfileReader::Editor));
    });
}

void CurrentValuesReader::TakeFavoriteDnsServers()
{
    editor_.ChangesMade();
    const ProfileEditor::Controls& c = editor_.controls();
    Reported(&editor_, [&] {
        const IniFile ini(SettingsPath());
        const Profile favorite = LoadProfile(ini, kFavoriteSection, ProfileReader::Editor);
        // The alternate row is listed first, so it must be paired with server 1 and the preferred
        // row with server 0. A favourite with one server leaves the alternate row empty.
        FillFavoriteRows(ini, {c.rowDNSA, c.rowDNSP},
                         {QStringLiteral("DNSA"), QStringLiteral("DNSP")},
                         {favorite.dnsServers.value(1), favorite.dnsServers.value(0)});
        ProfileEditor::SetRadio(c.radsetdns, favorite.staticDnsServers);
        ProfileEditor::SetRadio(
            c.radautodns, ini.readBool(kFavoriteSection, QStringLiteral("DNSradioauto"), false));
        c.chkDNS->setChecked(favorite.groups.dnsServers);
    });
}

} // namespace quillon
