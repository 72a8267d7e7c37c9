/*
 * Drives the window that edits a profile's extra addresses, partly by calling its handlers and
 * partly by mouse and key events, and checks what its lists show and what reaches the settings
 * file. The usual path is to write an ini text, show the window, work on widgets found by object
 * name, press OK and read the keys back. Order matters: the settings variable is set before the
 * window is made, the rows and lists exist only after the first showing, and the lists are filled
 * from the file when the window is shown.
 */
#include "ui/dialogs/AdditionalAddressesWindow.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "ui/widgets/Ipv6AddressBox.h"
#include "ui/widgets/OctetRowBox.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using quillon::AdditionalAddressesWindow;
using quillon::AddressListView;
using quillon::IniFile;

namespace {

// Raw bytes rather than parsed values, so that a comparison also notices a file rewritten with the
// same entries in another form. A file that cannot be opened gives an empty array.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A settings.ini of its own for every test and the window over it, showing profile "0".
class AdditionalAddressesWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each data
    // row, so no entry, selection or language carries over.
    void init();
    void cleanup();

    void addTakesWhatReadsAsAnAddressAndMarksWhatCannotApply_data();
    void addTakesWhatReadsAsAnAddressAndMarksWhatCannotApply();
    void emptyMaskIsStoredAsThreeDots();
    void sameAddressTwiceGivesTwoNumberedEntries();
    void dragPutsItemJustBeforeTarget_data();
    void dragPutsItemJustBeforeTarget();
    void dragOntoAnotherListIsRefused();
    void invalidEntryIsOrangeAndCopiesBack();
    void copyBackFillsAddressAndMask();
    void deleteRenumbersAndButtonsFollowSelection();
    void okStoresListsOfTheProfileOpenedFor();
    void okAfterEmptyingListStoresEmptyValue();
    void movingSecondDnsToTopSwapsThem();
    void closeBoxStoresNothing();
    void unwritableSettingsKeepWindowOpen();
    void emptyAndOddEntriesSurviveStoring();
    void quotedFieldsDoNotGrowOnEveryOk();
    void focusMovesAlongRowsIntoTheList();
    void typingOverARowKeepsTheOthers_data();
    void typingOverARowKeepsTheOthers();
    void widestAddressShowsWhole();
    void textsComeFromTheLanguage();
    void rowsAndListsAreMadeForTheFirstShowing();
    void ipv6ListsTakeUsableEntriesAndStoreThem();
    void okLeavesAProfileWithoutIpv6WithoutItsKeys();
    void anIpv6AddressPastedIntoAnOctetRowIsSentBelow();

private:
    void WriteSettings(const QByteArray& text);
    void Show();
    AddressListView* List(const char* name) const;
    quillon::OctetRowBox* Row(const char* name) const;
    QString Stored(const QString& section, const QString& key) const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString settings_;
    // The window asks for this through its callback. Changing it in a test plays the part of the
    // main window moving to another profile.
    QString section_ = QStringLiteral("0");
    std::unique_ptr<AdditionalAddressesWindow> form_;
};

void AdditionalAddressesWindowTest::init()
{
    quillon::SelectLanguage(QStringLiteral("en"));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings_ = dir_->filePath(QStringLiteral("settings.ini"));
    // The window is given no path and finds the file through this variable, so it has to be set
    // before a test shows the window.
    qputenv("QUILLON_SETTINGS", settings_.toUtf8());
    section_ = QStringLiteral("0");
    // The lambda captures this, not the value, so a later change of section_ is seen the next time
    // the window asks.
    form_ = std::make_unique<AdditionalAddressesWindow>([this] { return section_; });
}

void AdditionalAddressesWindowTest::cleanup()
{
    // The window goes before the temporary folder that holds its settings.
    form_.reset();
    dir_.reset();
}

void AdditionalAddressesWindowTest::WriteSettings(const QByteArray& text)
{
    // WriteOnly truncates, so the text replaces the whole file; the QFile closes, and so flushes,
    // when the helper returns.
    QFile file(settings_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void AdditionalAddressesWindowTest::Show()
{
    form_->show();
    // Tests take item positions and send mouse events right after this, which needs a window that
    // is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

AddressListView* AdditionalAddressesWindowTest::List(const char* name) const
{
    // Null until the window has been shown once, so Show() comes before any use of the result.
    return form_->findChild<AddressListView*>(QLatin1String(name));
}

quillon::OctetRowBox* AdditionalAddressesWindowTest::Row(const char* name) const
{
    // The row's object name carries a suffix: "txtIP" looks for "txtIPBox".
    return form_->findChild<quillon::OctetRowBox*>(QLatin1String(name) + QStringLiteral("Box"));
}

QString AdditionalAddressesWindowTest::Stored(const QString& section, const QString& key) const
{
    // The default tells a missing key from one stored with an empty value, which reads back as an
    // empty string. The path stays the one from init(), even if a test points the variable
    // elsewhere.
    return IniFile(settings_).readString(section, key, QStringLiteral("<absent>"));
}

void AdditionalAddressesWindowTest::addTakesWhatReadsAsAnAddressAndMarksWhatCannotApply_data()
{
    // The column "applicable" counts only where "added" is true; for refused input there is no
    // entry whose colour could be checked.
    QTest::addColumn<QStringList>("octets");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("applicable");
    QTest::newRow("plain") << QStringList{"192", "168", "1", "10"} << true << true;
    // What reads as an address is added; what the activation and the apply helper would refuse
    // (no adapter, gateway or server can have 0.0.0.0 or a multicast address) is marked.
    QTest::newRow("zeros") << QStringList{"0", "0", "0", "0"} << true << false;
    QTest::newRow("multicast") << QStringList{"224", "0", "0", "1"} << true << false;
    // Leading zeros are decimal, as the backends read them.
    QTest::newRow("leading zeros") << QStringList{"010", "000", "000", "001"} << true << true;
    // Three digits over 255 turn into 255 as they are typed; four stay as they are.
    QTest::newRow("octet over 255") << QStringList{"192", "168", "1", "1300"} << false << false;
    QTest::newRow("empty octet") << QStringList{"192", "168", "", "1"} << false << false;
    QTest::newRow("empty last octet") << QStringList{"192", "168", "1", ""} << false << false;
    QTest::newRow("broadcast") << QStringList{"255", "255", "255", "255"} << false << false;
}

void AdditionalAddressesWindowTest::addTakesWhatReadsAsAnAddressAndMarksWhatCannotApply()
{
    QFETCH(QStringList, octets);
    QFETCH(bool, added);
    QFETCH(bool, applicable);
    const QColor orange(255, 228, 143);
    Show();
    // The same octets go through all four rows, so the four lists are held to one rule. The mask
    // row stays empty, which neither stops the IP address from being added nor colours its address
    // column.
    for (const char* rowName : {"txtGate", "txtDNS", "txtWINS", "txtIP"})
        Row(rowName)->setTexts({octets[0], octets[1], octets[2], octets[3]});
    form_->btnAddIPClick();
    form_->btnAddGatewayClick();
    form_->btnAddDNSClick();
    form_->btnAddWINSClick();
    for (const char* listName : {"IPListView", "GatewayListView", "DNSListView", "WINSListView"}) {
        AddressListView* list = List(listName);
        QCOMPARE(list->topLevelItemCount(), added ? 1 : 0);
        if (added) {
            QCOMPARE(list->topLevelItem(0)->text(1), octets.join(QLatin1Char('.')));
            // Compares two truths, so it fails both when an unusable entry is not marked and when
            // a usable one is.
            QCOMPARE(list->topLevelItem(0)->background(1).color() == orange, !applicable);
        }
    }
    // The fields keep what was typed.
    QCOMPARE(Row("txtIP")->field(3)->text(), octets[3]);
}

void AdditionalAddressesWindowTest::emptyMaskIsStoredAsThreeDots()
{
    Show();
    Row("txtIP")->setTexts({"10", "0", "0", "1"});
    form_->btnAddIPClick();
    // Despite its name, btnCloseClick is the OK path that stores the lists; closing the window by
    // close() discards them.
    form_->btnCloseClick();
    // An entry is stored as address, colon, mask and a closing bar. Four empty mask fields joined
    // by dots give "...".
    QCOMPARE(Stored("0", "IPList"), QStringLiteral("10.0.0.1:...|"));
}

void AdditionalAddressesWindowTest::sameAddressTwiceGivesTwoNumberedEntries()
{
    Show();
    Row("txtDNS")->setTexts({"8", "8", "8", "8"});
    // Clicks the real button, which also covers its connection to the handler. The row keeps its
    // text after adding, so the second click adds the same address again.
    QTest::mouseClick(form_->findChild<QPushButton*>("btnAddDNS"), Qt::LeftButton);
    QTest::mouseClick(form_->findChild<QPushButton*>("btnAddDNS"), Qt::LeftButton);
    AddressListView* list = List("DNSListView");
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("1"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2"));
    form_->btnCloseClick();
    QCOMPARE(Stored("0", "DNSList"), QStringLiteral("8.8.8.8|8.8.8.8|"));
}

void AdditionalAddressesWindowTest::dragPutsItemJustBeforeTarget_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target"); // -1: below the last item
    QTest::addColumn<QString>("stored");
    QTest::newRow("1 onto 3") << 0 << 2 << "2.2.2.2|1.1.1.1|3.3.3.3|";
    QTest::newRow("3 onto 1") << 2 << 0 << "3.3.3.3|1.1.1.1|2.2.2.2|";
    QTest::newRow("2 below the last") << 1 << -1 << "1.1.1.1|3.3.3.3|2.2.2.2|";
    QTest::newRow("2 onto itself") << 1 << 1 << "1.1.1.1|2.2.2.2|3.3.3.3|";
}

void AdditionalAddressesWindowTest::dragPutsItemJustBeforeTarget()
{
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(QString, stored);
    WriteSettings("[0]\nGatewayList=1.1.1.1|2.2.2.2|3.3.3.3|\n");
    Show();
    AddressListView* list = List("GatewayListView");
    list->setCurrentItem(list->topLevelItem(dragged));
    // Thirty pixels under the last row there is no item, which is the case that target -1 stands
    // for.
    const QPoint below = list->visualItemRect(list->topLevelItem(2)).bottomLeft() + QPoint(5, 30);
    const QPoint position =
        target < 0 ? below : list->visualItemRect(list->topLevelItem(target)).center();
    // The first argument is the list under the pointer, the second the one the drag came from.
    // What moves is the current item, which is why it was set above.
    QVERIFY(form_->GatewayListViewDragOver(*list, list));
    form_->GatewayListViewDragDrop(*list, list, position);
    // The first column is the position, so it has to read 1, 2, 3 again whichever entry moved.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list->topLevelItem(i)->text(0), QString::number(i + 1));
    form_->btnCloseClick();
    QCOMPARE(Stored("0", "GatewayList"), stored);
}

void AdditionalAddressesWindowTest::dragOntoAnotherListIsRefused()
{
    WriteSettings("[0]\nGatewayList=1.1.1.1|2.2.2.2|\nDNSList=8.8.8.8|9.9.9.9|\n");
    Show();
    AddressListView* gateways = List("GatewayListView");
    AddressListView* dns = List("DNSListView");
    gateways->setCurrentItem(gateways->topLevelItem(0));
    dns->setCurrentItem(dns->topLevelItem(1));
    QVERIFY(!form_->GatewayListViewDragOver(*dns, gateways));
    const QPoint firstDns = dns->visualItemRect(dns->topLevelItem(0)).center();
    form_->GatewayListViewDragDrop(*dns, gateways, firstDns);

    // A drop whose drag did not start in this list (here: none of ours at all) is ignored too.
    QMimeData data;
    data.setText(QStringLiteral("1.1.1.1"));
    QDropEvent drop(QPointF(firstDns), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, since that is the widget of an item view that receives drop events.
    QCoreApplication::sendEvent(dns->viewport(), &drop);
    QVERIFY(!drop.isAccepted());

    form_->btnCloseClick();
    QCOMPARE(Stored("0", "DNSList"), QStringLiteral("8.8.8.8|9.9.9.9|"));
    QCOMPARE(Stored("0", "GatewayList"), QStringLiteral("1.1.1.1|2.2.2.2|"));
}

void AdditionalAddressesWindowTest::invalidEntryIsOrangeAndCopiesBack()
{
    // The second address lacks its last octet. Its mask is valid, yet all three columns of the
    // entry are marked.
    WriteSettings("[0]\nIPList=10.1.1.1:255.0.0.0|192.168.1.:255.255.255.0|\n");
    Show();
    AddressListView* list = List("IPListView");
    const QColor orange(255, 228, 143);
    QVERIFY(list->topLevelItem(0)->background(1).color() != orange);
    for (int column = 0; column < 3; ++column)
        QCOMPARE(list->topLevelItem(1)->background(column).color(), orange);

    const QPoint entry = list->visualItemRect(list->topLevelItem(1)).center();
    // Copying works on the selected entry, so the click selects it first. Unlike a direct call of
    // the handler, the double click also covers the signal behind it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    // A missing last octet still makes four parts, so the entry is copied and leaves the fourth
    // field empty.
    QCOMPARE(Row("txtIP")->texts(), (quillon::OctetRow{"192", "168", "1", ""}));
    QCOMPARE(Row("txtSub")->texts(), (quillon::OctetRow{"255", "255", "255", "0"}));
}

void AdditionalAddressesWindowTest::copyBackFillsAddressAndMask()
{
    // Three kinds of entry: a whole address, one of two parts only, and a lone bar that makes a
    // single empty entry.
    WriteSettings("[0]\nIPList=10.1.2.3:255.0.0.0|1.2:255.0.0.0|\nWINSList=|\n");
    Show();
    // Sevens and sixes occur in none of the entries, so an unwanted copy would be noticed.
    Row("txtIP")->setTexts({"7", "7", "7", "7"});
    Row("txtSub")->setTexts({"6", "6", "6", "6"});
    AddressListView* ip = List("IPListView");
    // Without a selection, nothing happens.
    form_->GatewayListViewDblClick(*ip);
    QCOMPARE(Row("txtIP")->texts(), (quillon::OctetRow{"7", "7", "7", "7"}));
    // An address of two parts is not copied, and neither is its mask.
    ip->setCurrentItem(ip->topLevelItem(1));
    form_->GatewayListViewDblClick(*ip);
    QCOMPARE(Row("txtSub")->texts(), (quillon::OctetRow{"6", "6", "6", "6"}));
    ip->setCurrentItem(ip->topLevelItem(0));
    form_->GatewayListViewDblClick(*ip);
    QCOMPARE(Row("txtIP")->texts(), (quillon::OctetRow{"10", "1", "2", "3"}));
    QCOMPARE(Row("txtSub")->texts(), (quillon::OctetRow{"255", "0", "0", "0"}));
    // An empty entry has nothing to copy.
    AddressListView* wins = List("WINSListView");
    Row("txtWINS")->setTexts({"1", "1", "1", "1"});
    wins->setCurrentItem(wins->topLevelItem(0));
    form_->GatewayListViewDblClick(*wins);
    QCOMPARE(Row("txtWINS")->texts(), (quillon::OctetRow{"1", "1", "1", "1"}));
}

void AdditionalAddressesWindowTest::deleteRenumbersAndButtonsFollowSelection()
{
    WriteSettings("[0]\nWINSList=1.1.1.1|2.2.2.2|3.3.3.3|\nDNSList=8.8.8.8|\n");
    Show();
    AddressListView* list = List("WINSListView");
    auto* deleteWins = form_->findChild<QToolButton*>("bicDeleteWINSItem");
    auto* deleteDns = form_->findChild<QToolButton*>("bicDeleteDNSItem");
    QVERIFY(!deleteWins->isEnabled());
    QVERIFY(!deleteDns->isEnabled());
    // The disabled button cannot be clicked, but the handler itself must also do nothing without a
    // selection.
    form_->bicDeleteWINSItemClick();
    QCOMPARE(list->topLevelItemCount(), 3);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(1)).center());
    // A selection enables the delete button of its own list only.
    QVERIFY(deleteWins->isEnabled());
    QVERIFY(!deleteDns->isEnabled());
    QTest::mouseClick(deleteWins, Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("3.3.3.3"));
    // The selection does not pass to a neighbour after a deletion, so a second call removes
    // nothing.
    QVERIFY(!deleteWins->isEnabled());
    form_->bicDeleteWINSItemClick();
    QCOMPARE(list->topLevelItemCount(), 2);
}

void AdditionalAddressesWindowTest::okStoresListsOfTheProfileOpenedFor()
{
    WriteSettings("[0]\nGatewayList=1.1.1.1|\n[3]\nGatewayList=3.3.3.3|\nDNSList=9.9.9.9|\n");
    // The section is taken when the window is shown and kept until OK: the signal and the stored
    // keys below belong to profile 3 although section_ has changed to 0 by then.
    section_ = QStringLiteral("3");
    Show();
    QCOMPARE(List("GatewayListView")->topLevelItem(0)->text(1), QStringLiteral("3.3.3.3"));
    // The main window moves on to another profile while the window is open.
    section_ = QStringLiteral("0");
    Row("txtGate")->setTexts({"4", "4", "4", "4"});
    form_->btnAddGatewayClick();
    QSignalSpy stored(form_.get(), &AdditionalAddressesWindow::profileStored);
    QTest::mouseClick(form_->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.at(0).at(0).toString(), QStringLiteral("3"));
    QVERIFY(!form_->isVisible());
    QCOMPARE(Stored("3", "GatewayList"), QStringLiteral("3.3.3.3|4.4.4.4|"));
    // A list nobody touched is written back as it was read.
    QCOMPARE(Stored("3", "DNSList"), QStringLiteral("9.9.9.9|"));
    QCOMPARE(Stored("0", "GatewayList"), QStringLiteral("1.1.1.1|"));
    // Not even an empty key may appear in the profile that the main window moved on to.
    QCOMPARE(Stored("0", "DNSList"), QStringLiteral("<absent>"));
}

void AdditionalAddressesWindowTest::okAfterEmptyingListStoresEmptyValue()
{
    WriteSettings("[0]\nDNSList=8.8.8.8|\n");
    Show();
    AddressListView* list = List("DNSListView");
    list->setCurrentItem(list->topLevelItem(0));
    form_->bicDeleteDNSItemClick();
    form_->btnCloseClick();
    // The key stays, with an empty value; had it been removed, Stored would give "<absent>".
    QCOMPARE(Stored("0", "DNSList"), QString());
}

void AdditionalAddressesWindowTest::movingSecondDnsToTopSwapsThem()
{
    WriteSettings("[0]\nDNSList=8.8.8.8|9.9.9.9|\n");
    Show();
    AddressListView* list = List("DNSListView");
    list->setCurrentItem(list->topLevelItem(1));
    const QPoint top = list->visualItemRect(list->topLevelItem(0)).center();
    // The handler named after the gateway list serves the DNS list too; the list passed in decides
    // what is moved.
    form_->GatewayListViewDragDrop(*list, list, top);
    form_->btnCloseClick();
    QCOMPARE(Stored("0", "DNSList"), QStringLiteral("9.9.9.9|8.8.8.8|"));
}

void AdditionalAddressesWindowTest::closeBoxStoresNothing()
{
    WriteSettings("[0]\nWINSList=1.1.1.1|\n");
    const QByteArray before = ReadBytes(settings_);
    QSignalSpy stored(form_.get(), &AdditionalAddressesWindow::profileStored);
    Show();
    Row("txtWINS")->setTexts({"2", "2", "2", "2"});
    form_->btnAddWINSClick();
    form_->close();
    QCOMPARE(ReadBytes(settings_), before);
    QCOMPARE(stored.count(), 0);
    // The next showing starts again from what is stored.
    Show();
    QCOMPARE(List("WINSListView")->topLevelItemCount(), 1);
}

void AdditionalAddressesWindowTest::unwritableSettingsKeepWindowOpen()
{
    WriteSettings("[0]\nDNSList=8.8.8.8|\n");
    Show();
    QSignalSpy stored(form_.get(), &AdditionalAddressesWindow::profileStored);
    // A folder in place of the file: it cannot be read, so it is never replaced.
    const QString folder = dir_->filePath(QStringLiteral("settings.ini.d"));
    QVERIFY(QDir().mkpath(folder));
    // Changed only after the lists were filled from the good file. The window looks the path up
    // again when it stores, so OK meets the folder.
    qputenv("QUILLON_SETTINGS", folder.toUtf8());
    // Called directly, since an exception must not pass through Qt's event delivery as it would
    // from a simulated click.
    QVERIFY_THROWS_EXCEPTION(quillon::IniWriteError, form_->btnCloseClick());
    QVERIFY(form_->isVisible());
    // profileStored is sent only for a store that succeeded, and the window stays open with its
    // entries so that nothing entered is lost.
    QCOMPARE(stored.count(), 0);
    QCOMPARE(List("DNSListView")->topLevelItemCount(), 1);
}

void AdditionalAddressesWindowTest::emptyAndOddEntriesSurviveStoring()
{
    // Each bar ends an entry, so a leading bar makes an empty first one and "||" makes two.
    WriteSettings("[0]\nIPList=|10.0.0.1|1.1.1.1:255.0.0.0:extra|\nWINSList=||\n");
    Show();
    AddressListView* ip = List("IPListView");
    QCOMPARE(ip->topLevelItemCount(), 3);
    QCOMPARE(ip->topLevelItem(0)->text(1), QString());
    QCOMPARE(ip->topLevelItem(1)->text(2), QString());
    QCOMPARE(ip->topLevelItem(2)->text(2), QStringLiteral("255.0.0.0"));
    QCOMPARE(List("WINSListView")->topLevelItemCount(), 2);
    form_->btnCloseClick();
    // The list shows only address and mask, but the third part "extra" has to come back on
    // storing. An entry read without a mask is written without a colon, unlike one added with an
    // empty mask row, which gets ":...".
    QCOMPARE(Stored("0", "IPList"), QStringLiteral("|10.0.0.1|1.1.1.1:255.0.0.0:extra|"));
    QCOMPARE(Stored("0", "WINSList"), QStringLiteral("||"));
}

void AdditionalAddressesWindowTest::quotedFieldsDoNotGrowOnEveryOk()
{
    WriteSettings("[0]\nGatewayList=a b|say \"hi\"|1.1.1.1|\n");
    Show();
    form_->btnCloseClick();
    // A field with a space or a quote is stored in quotes, with inner quotes doubled. Reading has
    // to undo that: otherwise the second OK would quote the quotes again and the value would grow
    // each time.
    const QString once = QStringLiteral("\"a b\"|\"say \"\"hi\"\"\"|1.1.1.1|");
    QCOMPARE(Stored("0", "GatewayList"), once);
    Show();
    form_->btnCloseClick();
    QCOMPARE(Stored("0", "GatewayList"), once);
}

void AdditionalAddressesWindowTest::focusMovesAlongRowsIntoTheList()
{
    Show();
    // Key events go to the focus widget, which exists only while the window is active.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The OK button has the focus at first; Tab from there wraps round to the first field of the
    // address row.
    QCOMPARE(QApplication::focusWidget(), form_->findChild<QPushButton*>("btnClose"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Row("txtIP")->field(0));
    Row("txtIP")->field(3)->setFocus();
    QTest::keyClicks(Row("txtIP")->field(3), QStringLiteral("010"));
    QCOMPARE(Row("txtIP")->field(3)->text(), QStringLiteral("010"));
    // Typing stays in its row; Tab goes on.
    QCOMPARE(QApplication::focusWidget(), Row("txtIP")->field(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Row("txtSub")->field(0));
    Row("txtSub")->field(3)->setFocus();
    // The third digit makes 999, which is over 255, and the field turns it into 255 at once.
    QTest::keyClicks(Row("txtSub")->field(3), QStringLiteral("999"));
    QCOMPARE(Row("txtSub")->field(3)->text(), QStringLiteral("255"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The order within a group is its rows, its list, its add button, then the first row of the
    // next group.
    QCOMPARE(QApplication::focusWidget(), List("IPListView"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->findChild<QPushButton*>("btnAddIP"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Row("txtGate")->field(0));
}

void AdditionalAddressesWindowTest::typingOverARowKeepsTheOthers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ip");
    // Three digits in each octet and a full stop after each, even the last: no stop may skip a
    // field or carry the focus out of the row.
    QTest::newRow("full stops after every move") << "192.168.100.200."
                                                 << "192.168.100.200";
    // Octets shorter than three digits rely on the typed full stop to move on.
    QTest::newRow("short and long octets") << "10.0.0.100"
                                           << "10.0.0.100";
    QTest::newRow("leading zeros stay") << "010.001.2.3"
                                        << "010.001.2.3";
}

// Typing an address over the one in the address row changes that row only.
void AdditionalAddressesWindowTest::typingOverARowKeepsTheOthers()
{
    QFETCH(QString, typed);
    Show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Row("txtIP")->setTexts({"10", "77", "0", "10"});
    Row("txtSub")->setTexts({"255", "255", "0", "0"});
    Row("txtGate")->setTexts({"10", "77", "0", "1"});
    // Starts on the OK button so that Tab brings the focus into the row as a user would; the typed
    // digits then have to replace the octets already there.
    form_->findChild<QPushButton*>("btnClose")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Row("txtIP")->field(0));
    // The focus moves from field to field while typing, so the receiver is looked up anew for each
    // key.
    for (const QChar key : typed)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    // QTEST compares with the "ip" column of the current data row.
    QTEST(Row("txtIP")->dotted(), "ip");
    QCOMPARE(Row("txtSub")->dotted(), QStringLiteral("255.255.0.0"));
    QCOMPARE(Row("txtGate")->dotted(), QStringLiteral("10.77.0.1"));
    QCOMPARE(QApplication::focusWidget(), Row("txtIP")->field(3));
}

void AdditionalAddressesWindowTest::widestAddressShowsWhole()
{
    WriteSettings("[0]\nIPList=255.255.255.255:255.255.255.255|\nGatewayList=255.255.255.254|\n");
    // The desktop's font may be wider than the one the columns were designed for.
    QFont wide = form_->font();
    // Set before the first showing, because the lists are made then and have to size their columns
    // for this font.
    wide.setPointSize(13);
    form_->setFont(wide);
    Show();
    for (const char* name : {"IPListView", "GatewayListView", "DNSListView", "WINSListView"}) {
        AddressListView* list = List(name);
        const int text = list->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255"));
        int columns = 0;
        for (int column = 0; column < list->columnCount(); ++column) {
            // The first column holds only the entry's number and need not be as wide as an
            // address.
            if (column > 0)
                QVERIFY2(list->columnWidth(column) > text, name);
            columns += list->columnWidth(column);
        }
        // Together the columns must fit the visible width, or the list would have to scroll
        // sideways.
        QVERIFY2(columns <= list->viewport()->width(), name);
    }
}

void AdditionalAddressesWindowTest::textsComeFromTheLanguage()
{
    Show();
    AddressListView* ip = List("IPListView");
    QCOMPARE(form_->windowTitle(), quillon::LangText(quillon::Text::AdditionalAddresses));
    QCOMPARE(ip->headerItem()->text(0), QStringLiteral("#"));
    QCOMPARE(ip->headerItem()->text(2), quillon::LangText(quillon::Text::SubnetMask));
    QCOMPARE(ip->toolTip(),
             quillon::LangText(quillon::Text::ArrangeAddresses) + QStringLiteral("\n\r\n\r")
                 + quillon::LangText(quillon::Text::CopyAddressHint));
    form_->close();
    // Switched while the window is closed; the next showing has to set its texts afresh. init()
    // goes back to "en" for the next test.
    quillon::SelectLanguage(QStringLiteral("de"));
    Show();
    QCOMPARE(form_->windowTitle(), quillon::LangText(quillon::Text::AdditionalAddresses));
    // The gap after the first sentence stays even though this list has no copy hint to follow it.
    QCOMPARE(List("DNSListView")->toolTip(),
             quillon::LangText(quillon::Text::ArrangeAddresses) + QStringLiteral("\n\r\n\r"));
}

// Made at start-up, the window leaves its rows and lists until it is first shown; they are
// visible then, and a second showing keeps the same ones.
void AdditionalAddressesWindowTest::rowsAndListsAreMadeForTheFirstShowing()
{
    WriteSettings("[0]\nDNSList=10.0.0.53|\n");
    // Showing the main window polishes its child windows, this one too.
    QWidget owner;
    auto* child = new AdditionalAddressesWindow([this] { return section_; }, &owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Neither being polished along with its owner nor merely being constructed may create the
    // group boxes.
    QVERIFY(child->findChild<QGroupBox*>() == nullptr);
    QVERIFY(form_->findChild<QGroupBox*>() == nullptr);
    QVERIFY(List("DNSListView") == nullptr);
    // The window has its full size before it has any content.
    QCOMPARE(form_->size(), QSize(714, 554));
    Show();
    AddressListView* dns = List("DNSListView");
    QVERIFY(dns != nullptr && dns->isVisible());
    QCOMPARE(dns->topLevelItemCount(), 1);
    QVERIFY(Row("txtIP")->isVisible());
    QVERIFY(form_->findChild<QPushButton*>("btnClose")->isVisible());
    form_->close();
    Show();
    // The same pointer as before, so closing and showing again did not rebuild the lists.
    QCOMPARE(List("DNSListView"), dns);
    // Four lists for the octet rows and two for IPv6; a second set made by the repeated showing
    // would raise the count.
    QCOMPARE(form_->findChildren<AddressListView*>().size(), 6);
}

// The IPv6 lists hold whole entries (the address with its prefix), take only usable ones in
// their compressed form, mark stored ones that cannot apply, and copy an entry back.
void AdditionalAddressesWindowTest::ipv6ListsTakeUsableEntriesAndStoreThem()
{
    // ff02::1 is a multicast address: it stays in the list as stored but is marked.
    WriteSettings("[0]\nIPv6List=2001:db8::5/64|ff02::1/64|\nIPv6DNSList=2001:db8::53|\n");
    Show();
    AddressListView* addresses = List("IPv6ListView");
    AddressListView* servers = List("IPv6DNSListView");
    QCOMPARE(addresses->topLevelItemCount(), 2);
    QCOMPARE(addresses->topLevelItem(0)->text(1), QStringLiteral("2001:db8::5/64"));
    const QColor orange = AddressListView::InvalidEntryColour();
    QVERIFY(addresses->topLevelItem(0)->background(1).color() != orange);
    QCOMPARE(addresses->topLevelItem(1)->background(1).color(), orange);
    // The full form of the longest address shows whole.
    const int widest = addresses->fontMetrics().horizontalAdvance(
        QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"));
    QVERIFY(addresses->columnWidth(1) > widest);

    auto* field = form_->findChild<QLineEdit*>("txtIPv6");
    auto* prefix = form_->findChild<QLineEdit*>("txtIPv6Prefix");
    auto* addAddress = form_->findChild<QPushButton*>("btnAddIPv6");
    // Without a prefix length nothing is added, nor a loopback DNS server.
    field->setText(QStringLiteral("2001:0DB8:0:0::7"));
    QTest::mouseClick(addAddress, Qt::LeftButton);
    QCOMPARE(addresses->topLevelItemCount(), 2);
    prefix->setText(QStringLiteral("48"));
    QTest::mouseClick(addAddress, Qt::LeftButton);
    QCOMPARE(addresses->topLevelItemCount(), 3);
    QCOMPARE(addresses->topLevelItem(2)->text(1), QStringLiteral("2001:db8::7/48"));
    auto* dnsField = form_->findChild<QLineEdit*>("txtIPv6DNS");
    dnsField->setText(QStringLiteral("::1"));
    QTest::mouseClick(form_->findChild<QPushButton*>("btnAddIPv6DNS"), Qt::LeftButton);
    QCOMPARE(servers->topLevelItemCount(), 1);
    dnsField->setText(QStringLiteral("2001:4860:4860:0:0:0:0:8888"));
    QTest::mouseClick(form_->findChild<QPushButton*>("btnAddIPv6DNS"), Qt::LeftButton);
    QCOMPARE(servers->topLevelItem(1)->text(1), QStringLiteral("2001:4860:4860::8888"));

    // The unusable entry goes, and the first one is copied back into the fields.
    addresses->setCurrentItem(addresses->topLevelItem(1));
    QTest::mouseClick(form_->findChild<QToolButton*>("bicDeleteIPv6Item"), Qt::LeftButton);
    // The entry added third has moved up to second place and is numbered again.
    QCOMPARE(addresses->topLevelItem(1)->text(0), QStringLiteral("2"));
    addresses->setCurrentItem(addresses->topLevelItem(0));
    form_->GatewayListViewDblClick(*addresses);
    // Copying back splits the entry at the slash into the address field and the prefix field.
    QCOMPARE(field->text(), QStringLiteral("2001:db8::5"));
    QCOMPARE(prefix->text(), QStringLiteral("64"));

    form_->btnCloseClick();
    QCOMPARE(Stored("0", "IPv6List"), QStringLiteral("2001:db8::5/64|2001:db8::7/48|"));
    QCOMPARE(Stored("0", "IPv6DNSList"), QStringLiteral("2001:db8::53|2001:4860:4860::8888|"));
    // OK writes this key although the file had none: the list for the octet rows is stored even
    // when empty, which does not hold for the IPv6 lists.
    QCOMPARE(Stored("0", "IPList"), QString());
}

void AdditionalAddressesWindowTest::okLeavesAProfileWithoutIpv6WithoutItsKeys()
{
    WriteSettings("[0]\nDNSList=8.8.8.8|\n[1]\nIPv6DNSList=2001:db8::53|\n");
    Show();
    form_->btnCloseClick();
    // An IPv6 list that is empty and has no key yet is left out of the file, so OK adds nothing
    // about IPv6 to such a profile.
    QCOMPARE(Stored("0", "IPv6List"), QStringLiteral("<absent>"));
    QCOMPARE(Stored("0", "IPv6DNSList"), QStringLiteral("<absent>"));
    // An emptied list whose key is there is stored empty.
    section_ = QStringLiteral("1");
    Show();
    AddressListView* servers = List("IPv6DNSListView");
    servers->setCurrentItem(servers->topLevelItem(0));
    QTest::mouseClick(form_->findChild<QToolButton*>("bicDeleteIPv6DNSItem"), Qt::LeftButton);
    form_->btnCloseClick();
    QCOMPARE(Stored("1", "IPv6DNSList"), QString());
    QCOMPARE(Stored("1", "IPv6List"), QStringLiteral("<absent>"));
}

// In this window the IPv6 lists are below the octet rows, and the message says so.
void AdditionalAddressesWindowTest::anIpv6AddressPastedIntoAnOctetRowIsSentBelow()
{
    Show();
    for (const char* row : {"txtIP", "txtDNS"}) {
        QApplication::clipboard()->setText(QStringLiteral("2001:db8::5/64"));
        Row(row)->field(0)->setFocus();
        // Pastes by the keyboard shortcut, so the text takes the path of a real paste into the
        // field.
        QTest::keyClick(Row(row)->field(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Row(row)->markedProblem(), quillon::LangText(quillon::Text::Ipv6PasteBelow));
        // Four empty fields: no part of the refused text ended up in the row.
        QCOMPARE(Row(row)->dotted(), QStringLiteral("..."));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it
// for the test to link.
QTEST_MAIN(AdditionalAddressesWindowTest)
#include "AdditionalAddressesWindowTest.moc"
