/*
 * Fills the main window's controls from the adapters' present state, the computer's own names and
 * printers, and the "Fav" section of the settings file. The adapter handlers query afresh on each
 * click and pick the snapshot at the position selected in cboxZeilen, so that list and the query
 * result must run in the same order. Values fetched this way stay in the controls until a later
 * save. Handlers that change the settings file do so through an IniFile or SaveSettings. Adapter
 * errors end in a message box, while favourite handlers leave theirs to Reported.
 */
#include "ui/main/MainWindow.h"

#include "engine/AdapterDiscovery.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "platform/PlatformError.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "ui/main/AdapterErrorMessage.h"
#include "ui/main/DropDownBox.h"
#include "ui/main/ErrorReport.h"
#include "ui/main/NameFilters.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace quillon {

namespace {

const QString kFavoriteSection = QStringLiteral("Fav");

QStringList CommaList(const QString& text)
{
    // Splitting an empty string gives a list with one empty entry, so it is turned into an empty
    // list here. The isEmpty and size tests of the callers depend on that.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// The result refers into the list, which must therefore outlive it. A combo box without a
// selection passes -1 and ends in the error.
const AdapterSnapshot& SnapshotAt(const QList<AdapterSnapshot>& snapshots, int position)
{
    if (position < 0 || position >= snapshots.size()) {
        throw SnapshotError(
            QStringLiteral("List index out of bounds (%1)").arg(position).toStdString());
    }
    return snapshots[position];
}

// An address the adapter reports, into a row; one that is not dotted in four parts is an error.
void FillRow(OctetRowBox& row, const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    // Empty parts count: "10..0.1" passes with an empty second field, while "10.0.0" gives three
    // parts and an empty string one, and both throw. Whether a part is a number is not checked
    // here.
    if (parts.size() != 4) {
        throw SnapshotError(
            QStringLiteral("'%1' is not an address of four parts").arg(address).toStdString());
    }
    row.setTexts({parts[0], parts[1], parts[2], parts[3]});
}

void PlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillon"), text, QMessageBox::Ok, parent);
    // Without this Qt guesses the format and could render text that looks like markup, which an
    // error message may quote from an adapter.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MainWindow::ShowAdapterError(const std::exception& error)
{
    PlainMessage(this, AdapterErrorMessage(error));
}

void MainWindow::btnGetIPClick()
{
    ChangesMade();
    if (cboxZeilen->currentText().isEmpty()) {
        return;
    }
    // Declared outside both try blocks because the snapshot used in the second refers into it. A
    // failed query goes to ShowErrorReport, whereas a bad position or a malformed address goes to
    // ShowAdapterError.
    QList<AdapterSnapshot> snapshots;
    try {
        snapshots = QueryAdapters(platform_.adapters());
    } catch (const std::exception& error) {
        ShowErrorReport(this, QString::fromUtf8(error.what()));
        return;
    }
    try {
        const AdapterSnapshot& snapshot = SnapshotAt(snapshots, cboxZeilen->currentIndex());
        const QStringList addresses = CommaList(snapshot[SnapIPAddresses]);
        const QStringList masks = CommaList(snapshot[SnapSubnetMasks]);
        const QStringList gateways = CommaList(snapshot[SnapGateways]);
        if (snapshot[SnapDHCPEnabled] == QLatin1String("True")) {
            radautoip->setChecked(true);
        } else {
            radsetip->setChecked(true);
            // Set explicitly because radsetipClick, which also selects it, runs only when radsetip
            // actually changes; an already checked radsetip emits no toggled signal.
            radsetdns->setChecked(true);
        }
        // The radio buttons have switched by now, but the three rows keep their earlier texts when
        // the adapter has no address.
        if (addresses.isEmpty()) {
            PlainMessage(this, LangText(68) + QStringLiteral("\n\r") + LangText(70));
            return;
        }
        FillRow(*rowIP, addresses.first());
        // value(0) yields an empty string when there is no mask, and FillRow then throws: the
        // address row is already filled and the gateway row stays untouched.
        FillRow(*rowSub, masks.value(0));
        if (gateways.isEmpty()) {
            rowGate->clear();
        } else {
            FillRow(*rowGate, gateways.first());
        }
    } catch (const SnapshotError& error) {
        ShowAdapterError(error);
    }
}

void MainWindow::btnGetDNSClick()
{
    ChangesMade();
    if (cboxZeilen->currentText().isEmpty()) {
        return;
    }
    // One block covers query and use, so here a failed query is shown through ShowAdapterError
    // too.
    try {
        const QList<AdapterSnapshot> snapshots = QueryAdapters(platform_.adapters());
        const QStringList servers =
            CommaList(SnapshotAt(snapshots, cboxZeilen->currentIndex())[SnapDNSServers]);
        if (servers.isEmpty()) {
            radautodns->setChecked(true);
            rowDNSP->clear();
        } else {
            radsetdns->setChecked(true);
            FillRow(*rowDNSP, servers[0]);
        }
        if (servers.size() >= 2) {
            FillRow(*rowDNSA, servers[1]);
        } else {
            rowDNSA->clear();
        }
    } catch (const std::exception& error) {
        ShowAdapterError(error);
    }
}

void MainWindow::lblComputerNameDblClick()
{
    // setText emits textChanged, so the fetched name passes through txtComputerNameChange just as
    // typed text does. Exceptions are left to the Reported call in eventFilter.
    txtComputerName->setText(CurrentComputerName(platform_.identity()));
}

void MainWindow::lblWorkgroupDblClick()
{
    txtWorkgroup->setText(CurrentWorkgroupName(platform_.identity()));
}

void MainWindow::lblDNSDomainDblClick()
{
    QList<AdapterSnapshot> snapshots;
    try {
        snapshots = QueryAdapters(platform_.adapters());
    } catch (const PlatformError&) {
        return; // the domain is a convenience; an unreachable service changes nothing
    }
    try {
        txtDNSDomain->setText(SnapshotAt(snapshots, cboxZeilen->currentIndex())[SnapDNSDomain]);
    } catch (const SnapshotError& error) {
        ShowAdapterError(error);
    }
}

void MainWindow::lblPrinterDblClick()
{
    SelectPrinterItem(CurrentDefaultPrinter(platform_.printers()));
}

void MainWindow::cboxPrinterDropDown()
{
    ChangesMade();
    cboxPrinter->clear();
    cboxPrinter->addItems(InstalledPrinters(platform_.printers()));
    // Adding items to an empty combo box selects the first one. Resetting to -1 keeps that printer
    // from counting as chosen when the list is closed without a pick.
    cboxPrinter->setCurrentIndex(-1);
    WidenDropDown(*cboxPrinter);
}

void MainWindow::lblScriptDblClick()
{
    IniFile ini(SettingsPath());
    IniBatch batch(ini);
    ini.deleteKey(CurrentSection(), QStringLiteral("ScriptPath"));
    ini.deleteKey(CurrentSection(), QStringLiteral("ScriptPath2"));
    batch.commit();
    // Emptied after the commit, so an exception on the way leaves the label showing the old
    // scripts.
    ShowScriptLabel(QString(), QString());
}

void MainWindow::FilterField(QLineEdit* field, bool allowSpace)
{
    const FilteredName filtered = RemoveForbiddenNameCharacters(field->text(), allowSpace);
    if (filtered.firstRemoved < 0) {
        return;
    }
    // This emits textChanged and enters the function again; the recursion ends once a pass removes
    // nothing and firstRemoved is negative.
    field->setText(filtered.text);
    // setText moves the cursor to the end, so it is put back where the first character was
    // removed.
    field->setCursorPosition(static_cast<int>(filtered.firstRemoved));
}

void MainWindow::txtComputerNameChange()
{
    FilterField(txtComputerName, false);
}

void MainWindow::txtWorkgroupChange()
{
    FilterField(txtWorkgroup, true);
}

void MainWindow::SaveasFavorite1Click()
{
    Reported(this, [&] { SaveSettings(kFavoriteSection); });
}

void MainWindow::LoadFavorite1Click()
{
    Reported(this, [&] {
        IniFile ini(SettingsPath());
        IniBatch batch(ini);
        // Keys are copied one by one over the current section; a key the favourite lacks keeps its
        // old value there.
        for (const QString& key : ini.sectionKeys(kFavoriteSection)) {
            ini.writeString(CurrentSection(), key, ini.readString(kFavoriteSection, key, {}));
        }
        // The commit has to precede tabsSetChanges, which opens an IniFile of its own.
        batch.commit();
        ChangesMade();
        tabsSetChanges(kFavoriteSection);
    });
}

void MainWindow::btnFavIPClick()
{
    ChangesMade();
    setFavIP();
}

void MainWindow::btnFavDNSClick()
{
    ChangesMade();
    setFavDNS();
}

// The favourite's rows come from its one-octet keys; a favourite saved by Save as Favorite has
// none, so then the first entries of its address lists stand in for them.
void MainWindow::FillFavoriteRows(const IniFile& ini, const QList<OctetRowBox*>& rows,
                                  const QStringList& keyPrefixes, const QStringList& fromLists)
{
    // A single octet key in any row switches all rows to octet keys: if IP1 alone exists, the
    // other fields are read as empty and the lists are ignored. Rows, prefixes and lists are
    // matched by position and must have the same length and order.
    bool anyOctetKey = false;
    for (const QString& prefix : keyPrefixes) {
        for (int k = 1; k <= 4; ++k) {
            anyOctetKey =
                anyOctetKey || ini.valueExists(kFavoriteSection, prefix + QString::number(k));
        }
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (anyOctetKey) {
            OctetRow texts;
            for (int k = 0; k < 4; ++k) {
                // Keys count from 1 and the array from 0, so IP1 to IP4 land in texts[0] to
                // texts[3].
                texts[k] =
                    ini.readString(kFavoriteSection, keyPrefixes[r] + QString::number(k + 1), {});
            }
            rows[r]->setTexts(texts);
        } else {
            rows[r]->clear();
            rows[r]->setDotted(fromLists[r]);
        }
    }
}

void MainWindow::setFavIP()
{
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        const auto fav = [&](const char* key) {
            return ini.readString(kFavoriteSection, QLatin1String(key), {});
        };
        const QString ipList = fav("IPList");
        const QString firstIp = ipList.section(QLatin1Char('|'), 0, 0);
        FillFavoriteRows(ini, {rowIP, rowSub, rowGate},
                         {QStringLiteral("IP"), QStringLiteral("Sub"), QStringLiteral("Gate")},
                         {firstIp.section(QLatin1Char(':'), 0, 0),
                          firstIp.section(QLatin1Char(':'), 1, 1),
                          fav("GatewayList").section(QLatin1Char('|'), 0, 0)});
        // Without stored keys the defaults select the fixed address. If both keys are true, the
        // automatic choice wins because it is applied last.
        SetRadio(radsetip, ini.readBool(kFavoriteSection, QStringLiteral("IPradio"), true));
        SetRadio(radautoip, ini.readBool(kFavoriteSection, QStringLiteral("IPradioauto"), false));
        chkIP->setChecked(ini.readBool(kFavoriteSection, QStringLiteral("chkIP"), true));
    });
}

void MainWindow::setFavDNS()
{
    Reported(this, [&] {
        const IniFile ini(SettingsPath());
        const QString dnsList = ini.readString(kFavoriteSection, QStringLiteral("DNSList"), {});
        FillFavoriteRows(
            ini, {rowDNSA, rowDNSP}, {QStringLiteral("DNSA"), QStringLiteral("DNSP")},
            {dnsList.section(QLatin1Char('|'), 1, 1), dnsList.section(QLatin1Char('|'), 0, 0)});
        SetRadio(radsetdns, ini.readBool(kFavoriteSection, QStringLiteral("DNSradio"), true));
        SetRadio(radautodns, ini.readBool(kFavoriteSection, QStringLiteral("DNSradioauto"), false));
        chkDNS->setChecked(ini.readBool(kFavoriteSection, QStringLiteral("chkDNS"), true));
    });
}

} // namespace quillon
