/*
 * Checks how the main window loads a profile into its fields, when an edit counts as a change, and
 * what is written back to the settings file. Most tests seed the file through the fixture, act
 * with mouse and keyboard, and then read the stored keys. Changing the tab is the usual way to
 * save: it writes the profile being left if it is marked changed, then loads the next one. Direct
 * SaveEditor calls are used where the save itself is the subject. Lists in the file hold entries
 * ended by a bar, and the window shows only the first ones, so several tests make sure the hidden
 * entries survive.
 */
#include "MainWindowFixture.h"

#include "engine/Activation.h"
#include "engine/NetworkCheck.h"
#include "lang/LangText.h"
#include "settings/IniFile.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/widgets/OctetEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using quillon::OctetEdit;

namespace {

// Each list is longer than what the window shows: one address, one gateway and two DNS servers.
// The remaining entries let a test see whether saving keeps them and whether clearing a row moves
// them up.
const QByteArray kTwoAddresses =
    "[1]\nname=Office\nIPList=10.0.0.1:255.0.0.0|10.0.0.2:255.0.0.0|\n"
    "GatewayList=10.0.0.254|10.0.0.253|\nDNSList=10.0.0.53|10.0.0.54|10.0.0.55|\n"
    "[Settings]\nCurrentTab=1\nMinimizeNotExit=0\n";

// Reads four octet fields as dotted text and keeps empty octets, so 10, empty, empty, 7 gives
// "10...7". The row prefix must name existing fields, since the pointers are used unchecked.
QString RowText(const MainWindowFixture& f, const QString& row)
{
    QStringList parts;
    for (int k = 1; k <= 4; ++k) {
        parts << f.form->findChild<OctetEdit*>(row + QString::number(k))->text();
    }
    return parts.join(QLatin1Char('.'));
}

// Clicks the middle of the tab with a real mouse event, so the window goes through the same save
// and load as for a user. The index is also the number of the profile's section.
void ClickTab(MainWindowFixture& f, int index, Qt::MouseButton button = Qt::LeftButton)
{
    auto* tabs = f.find<QTabBar>("tabsSet");
    QTest::mouseClick(tabs, button, {}, tabs->tabRect(index).center());
}

} // namespace

// The slots share no members and can run in any order. Those ending in _data feed the slot of the
// same name with rows.
class MainWindowEditorTest : public QObject {
    Q_OBJECT
private slots:
    void loadsFirstEntriesAndSavesThemInOrder();
    void pastedAddressesAreStoredWhole();
    void focusOnCheckBoxMarksChangesButMousePasteDoesNot();
    void focusComingBackToACheckBoxMarksNoChange();
    void failedSaveKeepsTheTabAndItsEdits();
    void clearingRowsMovesNextStoredEntryUp();
    void partlyFilledRowKeepsItsDots();
    void radioRulesFollowTheStoredChoice();
    void moreButtonsTurnBlueBeyondShownEntries_data();
    void moreButtonsTurnBlueBeyondShownEntries();
    void clearEntriesKeepsCaption();
    void emptyRenameWritesEmptyName();
    void typingOverAProfileKeepsEachRow_data();
    void typingOverAProfileKeepsEachRow();
    void wrongMaskIsMarkedWhenLeftAndExplainedAtActivate();
    void scriptLabelShowsFileNamesAndDoubleClickRemovesScripts();
    void networkCheckTickAndHostAreEachProfilesOwn();
    void ipv6GroupTakesThePlaceOfTheIpv4GroupsAndKeepsFurtherEntries();
};

void MainWindowEditorTest::loadsFirstEntriesAndSavesThemInOrder()
{
    MainWindowFixture f(kTwoAddresses);
    QVERIFY(f.show());
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("10.0.0.1"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.0.0.0"));
    QCOMPARE(RowText(f, QStringLiteral("lblDNSA")), QStringLiteral("10.0.0.54"));
    auto* last = f.form->findChild<OctetEdit*>(QStringLiteral("lblIP4"));
    // The click does more than focus: the digit typed next replaces the octet, so 1 becomes 9 and
    // not 19.
    QTest::mouseClick(last, Qt::LeftButton);
    QTest::keyClicks(last, QStringLiteral("9"));
    ClickTab(f, 0);
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("10.0.0.9:255.0.0.0|10.0.0.2:255.0.0.0|"));
    QCOMPARE(f.read("1", "GatewayList"), QStringLiteral("10.0.0.254|10.0.0.253|"));
    // The third DNS server has no row in the window, so it can only survive if the save carries
    // the stored entry over.
    QCOMPARE(f.read("1", "DNSList"), QStringLiteral("10.0.0.53|10.0.0.54|10.0.0.55|"));
    QCOMPARE(f.read("1", "name"), QStringLiteral("Office"));
    // The key was missing from the file; the save writes the tick as the window showed it.
    QCOMPARE(f.read("1", "chkIP"), QStringLiteral("1"));
}

// "10.0.0.1/24" pasted into an address octet fills the address and its mask, into a gateway
// octet the gateway alone; settings.ini receives whole addresses, never the pasted text.
void MainWindowEditorTest::pastedAddressesAreStoredWhole()
{
    MainWindowFixture f(kTwoAddresses);
    QVERIFY(f.show());
    // The octets are in the middle of their rows on purpose: a pasted address has to fill its row
    // from the first octet, wherever the cursor is.
    auto* address = f.form->findChild<OctetEdit*>(QStringLiteral("lblIP2"));
    auto* gateway = f.form->findChild<OctetEdit*>(QStringLiteral("lblGate3"));
    QApplication::clipboard()->setText(QStringLiteral("192.168.5.20/24"));
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(gateway, Qt::LeftButton);
    QTest::keyClick(gateway, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("192.168.5.20"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.255.255.0"));
    // A gateway has no mask, so the same clipboard text gives the address alone and the /24 is
    // dropped.
    QCOMPARE(RowText(f, QStringLiteral("lblGate")), QStringLiteral("192.168.5.20"));
    ClickTab(f, 0);
    QCOMPARE(f.read("1", "IPList"),
             QStringLiteral("192.168.5.20:255.255.255.0|10.0.0.2:255.0.0.0|"));
    QCOMPARE(f.read("1", "GatewayList"), QStringLiteral("192.168.5.20|10.0.0.253|"));
}

void MainWindowEditorTest::focusOnCheckBoxMarksChangesButMousePasteDoesNot()
{
    MainWindowFixture f("[1]\nname=One\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    auto* name = f.find<QLineEdit>("txtComputerName");
    QTest::mouseClick(name, Qt::LeftButton);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    name->paste(); // what the edit's context menu does
    // Neither the mouse click nor the paste marks a change, so the tab change below saves nothing
    // and the key stays absent.
    QVERIFY(!f.form->HasChanges());
    ClickTab(f, 2);
    QCOMPARE(f.read("1", "ComputerName"), QStringLiteral("<absent>"));

    ClickTab(f, 1);
    // The same unmarked paste, but this time the window is closed, which saves without asking for
    // a change mark.
    name->paste();
    f.form->close(); // closing saves whatever is shown
    QCOMPARE(f.read("1", "ComputerName"), QStringLiteral("pasted"));

    MainWindowFixture g("[1]\nname=One\n");
    QVERIFY(g.show());
    // Reaching a check box with the Tab key is enough to mark the profile changed, even though the
    // tick itself is untouched.
    g.find<QCheckBox>("chkWINS")->setFocus(Qt::TabFocusReason);
    QVERIFY(g.form->HasChanges());
    ClickTab(g, 0);
    QCOMPARE(g.read("1", "chkWINS"), QStringLiteral("0"));
    // Saving clears the mark, so the newly shown profile starts unchanged.
    QVERIFY(!g.form->HasChanges());
}

// Focus entering a check box marks a change, but focus that merely returns, after a menu closes or
// the window is activated again, must not. Otherwise a profile that was just saved would look
// edited.
void MainWindowEditorTest::focusComingBackToACheckBoxMarksNoChange()
{
    MainWindowFixture f("[1]\nname=One\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    auto* wins = f.find<QCheckBox>("chkWINS");
    wins->setFocus(Qt::TabFocusReason);
    QVERIFY(f.form->HasChanges());

    QMenu* menu = f.form->tabMenu(); // opening it saves the pending change
    // popup() returns at once, unlike exec(), so the test can go on and close the menu itself.
    menu->popup(f.form->mapToGlobal(QPoint(20, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(!f.form->HasChanges());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Makes sure the check box does have the focus again; without this the next check could pass
    // for the wrong reason.
    QCOMPARE(QApplication::focusWidget(), wins);
    QVERIFY(!f.form->HasChanges());

    // The second way to lose and regain focus: another top-level window becomes active and then
    // gives way. Activation is asynchronous, hence the waits on both sides.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QCOMPARE(QApplication::focusWidget(), wins);
    QVERIFY(!f.form->HasChanges());
}

void MainWindowEditorTest::failedSaveKeepsTheTabAndItsEdits()
{
    MainWindowFixture f("[1]\nname=One\n[2]\nname=Two\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    auto* name = f.find<QLineEdit>("txtComputerName");
    QTest::mouseClick(name, Qt::LeftButton);
    // Typed keys mark the profile changed, which is what makes the tab change attempt a save.
    QTest::keyClicks(name, QStringLiteral("pc9"));
    // settings.ini now lies under a plain file: it cannot be written.
    QFile blocker(f.dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The variable is changed while the window is open, so this relies on the save looking up the
    // path anew. A directory cannot exist beneath a plain file, which makes the write fail on any
    // platform.
    qputenv("QUILLON_SETTINGS", f.dir.filePath(QStringLiteral("blocker/settings.ini")).toUtf8());
    QString report;
    // Armed before the click because the failure is reported while the tab change is being
    // handled.
    CaptureNextMessage(&report);
    ClickTab(f, 2);
    QVERIFY(!report.isEmpty());
    // The tab bar and the current profile must agree after the refusal. If only the tab moved, the
    // edits of profile 1 would be shown, and later saved, under another one.
    QCOMPARE(f.find<QTabBar>("tabsSet")->currentIndex(), 1);
    QCOMPARE(f.form->CurrentProfile(), 1);
    QCOMPARE(name->text(), QStringLiteral("pc9"));
    QVERIFY(f.form->HasChanges());

    // With the path usable again the same click goes through and stores the edit that was kept.
    qputenv("QUILLON_SETTINGS", f.path.toUtf8());
    ClickTab(f, 2);
    QCOMPARE(f.read("1", "ComputerName"), QStringLiteral("pc9"));
    QCOMPARE(f.form->CurrentProfile(), 2);
}

void MainWindowEditorTest::clearingRowsMovesNextStoredEntryUp()
{
    MainWindowFixture f(kTwoAddresses);
    QVERIFY(f.show());
    // A double click on a row's label empties the row and writes the list immediately, without a
    // tab change.
    QTest::mouseDClick(f.find<QLabel>("lblIP"), Qt::LeftButton);
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("...:255.0.0.0|10.0.0.2:255.0.0.0|"));
    QTest::mouseDClick(f.find<QLabel>("lblSub"), Qt::LeftButton);
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("10.0.0.2:255.0.0.0|"));
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("10.0.0.2"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.0.0.0"));
    QTest::mouseDClick(f.find<QLabel>("lblGate"), Qt::LeftButton);
    QCOMPARE(f.read("1", "GatewayList"), QStringLiteral("10.0.0.253|"));
    QCOMPARE(RowText(f, QStringLiteral("lblGate")), QStringLiteral("10.0.0.253"));
    QTest::mouseDClick(f.find<QLabel>("lblDNSA"), Qt::LeftButton);
    // Clearing the alternate server removes the second of three entries: .54 goes, and .55 takes
    // its place behind .53.
    QCOMPARE(f.read("1", "DNSList"), QStringLiteral("10.0.0.53|10.0.0.55|"));
}

// An address with gaps must survive saving and loading without its octets shifting. The four
// positions are kept by the dots, so 10 and 7 come back as first and fourth octet.
void MainWindowEditorTest::partlyFilledRowKeepsItsDots()
{
    MainWindowFixture f("[1]\nname=One\n");
    QVERIFY(f.show());
    f.form->findChild<OctetEdit*>(QStringLiteral("lblIP1"))->setText(QStringLiteral("10"));
    f.form->findChild<OctetEdit*>(QStringLiteral("lblIP4"))->setText(QStringLiteral("7"));
    f.form->SaveEditor(QStringLiteral("1"));
    // Two empty octets between 10 and 7 give three dots in a row; the untouched mask is stored as
    // "...".
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("10...7:...|"));
    f.form->LoadEditor();
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("10...7"));
}

void MainWindowEditorTest::radioRulesFollowTheStoredChoice()
{
    // Profile 0 is automatic for both address and DNS. Profile 1 has a static address with
    // automatic DNS, a pair the window displays but does not let the user choose.
    MainWindowFixture f("[0]\nIPradio=0\nDNSradio=0\nIPList=1.2.3.4:255.0.0.0|\n"
                        "[1]\nIPradio=1\nDNSradio=0\n[Settings]\nCurrentTab=0\n");
    QVERIFY(f.show());
    auto* autoDns = f.find<QRadioButton>("radautodns");
    QVERIFY(f.find<QRadioButton>("radautoip")->isChecked());
    QVERIFY(autoDns->isChecked());
    // Automatic DNS can be chosen only while the address is automatic too.
    QVERIFY(autoDns->isEnabled());
    auto* ip1 = f.form->findChild<OctetEdit*>(QStringLiteral("lblIP1"));
    QVERIFY(!ip1->isEnabled());
    f.form->SaveEditor(QStringLiteral("0"));
    QCOMPARE(f.read("0", "IPList"), QStringLiteral("1.2.3.4:255.0.0.0|")); // disabled, still saved

    ClickTab(f, 1);
    QVERIFY(f.find<QRadioButton>("radsetip")->isChecked());
    // Loading shows the stored choice even though its button is disabled; it is not silently
    // turned into manual DNS.
    QVERIFY(autoDns->isChecked());
    QVERIFY(!autoDns->isEnabled());
    QVERIFY(ip1->isEnabled());

    // Going to automatic and back by hand applies the rule that loading left alone: choosing a
    // static address switches DNS to manual.
    QTest::mouseClick(f.find<QRadioButton>("radautoip"), Qt::LeftButton);
    QTest::mouseClick(f.find<QRadioButton>("radsetip"), Qt::LeftButton);
    QVERIFY(f.find<QRadioButton>("radsetdns")->isChecked());
    QVERIFY(!autoDns->isEnabled());
}

void MainWindowEditorTest::moreButtonsTurnBlueBeyondShownEntries_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<bool>("ipBlue");
    QTest::addColumn<bool>("dnsBlue");
    QTest::addColumn<bool>("winsBlue");
    // The limits differ by list. Two addresses with one gateway leave the button plain, while a
    // third address or a second gateway turns it blue.
    QTest::newRow("two addresses, one gateway")
        << QByteArray("IPList=1.1.1.1:255.0.0.0|1.1.1.2:255.0.0.0|\nGatewayList=1.1.1.9|\n")
        << false << false << false;
    // Letters are enough as entries, since the colour depends on how many there are.
    QTest::newRow("three addresses")
        << QByteArray("IPList=a:m|b:m|c:m|\n") << true << false << false;
    QTest::newRow("two gateways") << QByteArray("GatewayList=g|h|\n") << true << false << false;
    // A third DNS server and a second WINS server each light their own button, and the IP button
    // stays plain.
    QTest::newRow("three DNS, two WINS")
        << QByteArray("DNSList=d|e|f|\nWINSList=w|x|\n") << false << true << true;
}

void MainWindowEditorTest::moreButtonsTurnBlueBeyondShownEntries()
{
    QFETCH(QByteArray, lists);
    QFETCH(bool, ipBlue);
    QFETCH(bool, dnsBlue);
    QFETCH(bool, winsBlue);
    MainWindowFixture f("[1]\n" + lists);
    QVERIFY(f.show());
    // Looks at the text colour in the button's palette, so the check does not depend on how a
    // style draws the button.
    const auto blue = [&](const char* name) {
        return f.find<QToolButton>(name)->palette().color(QPalette::ButtonText) == QColor(Qt::blue);
    };
    QCOMPARE(blue("btnMoreIP"), ipBlue);
    QCOMPARE(blue("btnMoreDNS"), dnsBlue);
    QCOMPARE(blue("btnMoreWINS"), winsBlue);
}

// Clearing a profile goes in two steps: its name leaves the file at once, while the tab keeps
// showing it, and the next save writes it back.
void MainWindowEditorTest::clearEntriesKeepsCaption()
{
    MainWindowFixture f(
        "[3]\nname=Lab\nIPradio=0\nchkWINS=1\nComputerName=lab1\nIPList=1.2.3.4:255.0.0.0|\n"
        "[Settings]\nCurrentTab=3\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    f.form->findChild<QAction*>(QStringLiteral("ClearCurrentSettings1"))->trigger();
    QCOMPARE(f.read("3", "name"), QStringLiteral("<absent>"));
    // These are the window's values for an empty profile: static address, address and DNS ticked,
    // WINS not ticked.
    QVERIFY(f.find<QRadioButton>("radsetip")->isChecked());
    QVERIFY(f.find<QCheckBox>("chkIP")->isChecked());
    QVERIFY(f.find<QCheckBox>("chkDNS")->isChecked());
    QVERIFY(!f.find<QCheckBox>("chkWINS")->isChecked());
    QCOMPARE(f.find<QLineEdit>("txtComputerName")->text(), QString());
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("..."));
    QCOMPARE(f.find<QTabBar>("tabsSet")->tabText(3), QStringLiteral("Lab"));
    QVERIFY(f.form->HasChanges());
    // The cleared profile is marked changed, so leaving its tab saves it and "Lab" returns to the
    // file.
    ClickTab(f, 0);
    QCOMPARE(f.read("3", "name"), QStringLiteral("Lab"));
}

void MainWindowEditorTest::emptyRenameWritesEmptyName()
{
    MainWindowFixture f("[1]\nname=Home\n");
    QVERIFY(f.show());
    QString title, label;
    int maxLength = 0;
    // Registered before the double click because the dialog is modal. The lambda captures the
    // local variables by reference, so it must run before this function ends.
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        title = dialog->windowTitle();
        label = dialog->labelText();
        maxLength = dialog->findChild<QLineEdit*>()->maxLength();
        dialog->setTextValue(QString());
        dialog->accept();
    });
    auto* tabs = f.find<QTabBar>("tabsSet");
    QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // The values were copied while the dialog was open and can be checked now that it has closed.
    QCOMPARE(title, QStringLiteral("New name for \"Home\""));
    QCOMPARE(label, QStringLiteral("Please enter a new name for \"Home\""));
    QCOMPARE(maxLength, 255);
    // An empty name is accepted: the caption becomes empty and the key is stored with an empty
    // value.
    QCOMPARE(tabs->tabText(1), QString());
    QCOMPARE(f.read("1", "name"), QString());

    // Cancelling the dialog must leave the stored name as it is. RenameProfile is called directly
    // here and not through the tab.
    WhenModalOpens([](QWidget* modal) { qobject_cast<QInputDialog*>(modal)->reject(); });
    f.form->RenameProfile();
    QCOMPARE(f.read("1", "name"), QString());
}

void MainWindowEditorTest::typingOverAProfileKeepsEachRow_data()
{
    QTest::addColumn<QString>("typed"); // Tab moves to the next row, as the user does
    QTest::addColumn<QString>("ipList");
    QTest::addColumn<QString>("gatewayList");
    // Each row lists the keys and then the two lists expected after saving. A list not typed over
    // keeps its stored value, here the mask and the gateway.
    QTest::newRow("the address alone") << "192.168.1.20"
                                       << "192.168.1.20:255.255.0.0|"
                                       << "10.77.0.1|";
    // Three digits complete an octet and move on without a full stop. Leading zeros are dropped:
    // 192168001010 is read as 192, 168, 001, 010 and stored as 192.168.1.10.
    QTest::newRow("three digits everywhere") << "192168001010\t255255255000\t192168001254"
                                             << "192.168.1.10:255.255.255.0|"
                                             << "192.168.1.254|";
    // After three digits the cursor has already moved, so the full stop that follows must not skip
    // another octet. One after the last octet must not leave the row, or the Tab behind it would
    // land in the wrong one.
    QTest::newRow("full stops after every move") << "172.016.254.254.\t255.255.255.0.\t1.2.3.4"
                                                 << "172.16.254.254:255.255.255.0|"
                                                 << "1.2.3.4|";
}

// Typing a whole address over the stored one, as a user does, changes that row and no other.
void MainWindowEditorTest::typingOverAProfileKeepsEachRow()
{
    QFETCH(QString, typed);
    MainWindowFixture f("[1]\nname=One\nIPList=10.77.0.10:255.255.0.0|\nGatewayList=10.77.0.1|\n");
    QVERIFY(f.show());
    f.form->findChild<OctetEdit*>(QStringLiteral("lblIP1"))->setFocus(Qt::TabFocusReason);
    // Keys go to whichever widget has the focus at that moment, because the focus moves from octet
    // to octet while typing. Sending them all to the first octet would bypass what is tested.
    for (const QChar key : typed) {
        if (key == u'\t')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
    QVERIFY(f.form->HasChanges());
    f.form->SaveEditor(QStringLiteral("1"));
    QTEST(f.read("1", "IPList"), "ipList");
    QTEST(f.read("1", "GatewayList"), "gatewayList");
}

// A whole address pasted into the mask is marked (at the latest when the row is left); the tab
// change saves it all the same, and Activate then says why the addresses were refused.
void MainWindowEditorTest::wrongMaskIsMarkedWhenLeftAndExplainedAtActivate()
{
    // The settings text refers to this adapter by the same SettingID and caption, so the
    // activation at the end finds its device on the simulated machine.
    quillon::SimState machine;
    quillon::SimAdapter adapter;
    adapter.settingId = QStringLiteral("{sim0}");
    adapter.caption = QStringLiteral("[00000001] Sim adapter");
    machine.adapters.append(adapter);
    MainWindowFixture f("[Settings]\nDevices=1\n[Device0]\nCaption=[00000001] Sim adapter\n"
                        "SettingID={sim0}\n[1]\nname=One\nDeviceID=0\nchkDNS=0\n"
                        "IPList=10.1.0.5:255.255.0.0|\n",
                        machine);
    quillon::ActivationState activation;
    quillon::ActivationDialog progress(activation);
    // Activation reports into this dialog and state, so they are set before the button is clicked
    // and kept in local variables the test can inspect.
    f.form->SetProgressDialog([&]() -> quillon::ActivationDialog& { return progress; }, activation);
    QVERIFY(f.show());
    auto* mask = f.form->findChild<OctetEdit*>(QStringLiteral("lblSub1"));
    mask->setFocus(Qt::TabFocusReason);
    // The spaces and the /16 are to be ignored, leaving 10.1.2.3. That is a complete address but
    // no mask, as its bits are not a run of ones followed by zeros.
    QApplication::clipboard()->setText(QStringLiteral(" 10.1.2.3/16 "));
    QTest::keyClick(mask, Qt::Key_V, Qt::ControlModifier);
    // Moving the focus out of the row is the latest point at which the mark has to appear.
    f.find<QLineEdit>("txtComputerName")->setFocus(Qt::TabFocusReason);
    QCOMPARE(mask->toolTip(), quillon::LangText(quillon::Text::NotAMask));

    auto* tabs = f.find<QTabBar>("tabsSet");
    tabs->setCurrentIndex(2);
    // Saving does not judge the mask: the wrong value is stored as entered.
    QCOMPARE(f.read("1", "IPList"), QStringLiteral("10.1.0.5:10.1.2.3|"));
    tabs->setCurrentIndex(1);
    // Loading the profile again marks the mask again, although nobody has touched the field since.
    QCOMPARE(mask->toolTip(), quillon::LangText(quillon::Text::NotAMask));

    QTest::mouseClick(f.find<QPushButton>("btnActivate"), Qt::LeftButton);
    // The activation finishes while events are processed, so its end and the result text are
    // awaited and not read straight after the click.
    QTRY_VERIFY(!activation.Running);
    auto* ipRow = progress.findChild<QLabel*>(QStringLiteral("lblIPResult"));
    QTRY_COMPARE(ipRow->text(), quillon::LangText(quillon::Text::Invalid));
    // The row says that the addresses were refused, and its tooltip gives the reason.
    QCOMPARE(ipRow->toolTip(), quillon::LangText(quillon::Text::InvalidMask));
}

void MainWindowEditorTest::scriptLabelShowsFileNamesAndDoubleClickRemovesScripts()
{
    MainWindowFixture f(
        "[1]\nchkScript=1\nScriptPath=/opt/s/before.sh\nScriptPath2=/opt/s/after.sh\n"
        "[2]\nScriptPath2=/opt/s/after.sh\n");
    QVERIFY(f.show());
    auto* path = f.find<QLabel>("lblScriptPath");
    // With two scripts the label shows a fixed text, and the tooltip holds both full paths.
    QCOMPARE(path->text(), QStringLiteral("Before & After"));
    QCOMPARE(path->toolTip(), QStringLiteral("/opt/s/before.sh\n\r/opt/s/after.sh"));
    // The caption is double-clicked, not the label with the path. Both keys are removed from the
    // file at once.
    QTest::mouseDClick(f.find<QLabel>("lblScript"), Qt::LeftButton);
    QCOMPARE(f.read("1", "ScriptPath"), QStringLiteral("<absent>"));
    QCOMPARE(f.read("1", "ScriptPath2"), QStringLiteral("<absent>"));
    QCOMPARE(path->text(), QString());
    // Removing the scripts leaves the tick as it was; the two are independent.
    QVERIFY(f.find<QCheckBox>("chkScript")->isChecked());
    ClickTab(f, 2);
    // A lone script is shown by its file name, even when it is the second of the pair.
    QCOMPARE(path->text(), QStringLiteral("after.sh"));
    QCOMPARE(path->toolTip(), QStringLiteral("/opt/s/after.sh"));
}

// The tick and the connection are shown and stored per profile, under the keys the
// activation's check reads; a profile that never had them keeps its section without them.
void MainWindowEditorTest::networkCheckTickAndHostAreEachProfilesOwn()
{
    MainWindowFixture f("[1]\nname=One\nchkNetworkCheck=1\nNetworkCheckHost=intranet.example:443\n"
                        "[2]\nname=Two\n[3]\nname=Three\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    auto* tick = f.find<QCheckBox>("chkNetworkCheck");
    auto* host = f.find<QLineEdit>("txtNetworkCheckHost");
    QVERIFY(tick->isChecked());
    QCOMPARE(host->text(), QStringLiteral("intranet.example:443"));

    // Profile 2 has neither key, so the tick and the host of profile 1 must not remain visible
    // after the change.
    ClickTab(f, 2);
    QVERIFY(!tick->isChecked());
    QVERIFY(host->text().isEmpty());
    QTest::mouseClick(tick, Qt::LeftButton);
    QTest::mouseClick(host, Qt::LeftButton);
    QTest::keyClicks(host, QStringLiteral("gw.example:8080"));
    ClickTab(f, 3);
    QVERIFY(!tick->isChecked());
    QVERIFY(host->text().isEmpty());
    // Entering the tick marks the profile changed; its save leaves the keys out all the same.
    QTest::mouseClick(tick, Qt::LeftButton);
    // The second click restores the unticked state, so the profile is marked changed but has
    // nothing to store for the check.
    QTest::mouseClick(tick, Qt::LeftButton);
    ClickTab(f, 1);
    QVERIFY(tick->isChecked());

    // Created after the last tab change, when profiles 2 and 3 have been saved. Using the reader
    // that the activation uses shows that the window writes the form it expects.
    const quillon::IniFile ini(f.path);
    const quillon::NetworkCheckChoice two = quillon::ReadNetworkCheckChoice(ini, "2");
    QVERIFY(two.enabled);
    // "gw.example:8080" is split at the colon into host and port.
    QCOMPARE(two.host, QStringLiteral("gw.example"));
    QCOMPARE(two.port, quint16{8080});
    // The key names are examined because an absent key and an empty value have to be told apart
    // here.
    const QStringList three = ini.sectionKeys(QStringLiteral("3"));
    QVERIFY(!three.contains(QStringLiteral("chkNetworkCheck")));
    QVERIFY(!three.contains(QStringLiteral("NetworkCheckHost")));
    QCOMPARE(f.read("1", "NetworkCheckHost"), QStringLiteral("intranet.example:443"));
}

void MainWindowEditorTest::ipv6GroupTakesThePlaceOfTheIpv4GroupsAndKeepsFurtherEntries()
{
    MainWindowFixture f(
        "[1]\nname=One\nchkIPv6=1\nIPv6Method=manual\n"
        "IPv6List=2001:db8::5/64|2001:db8::6/64|\nIPv6Gateway=fe80::1\n"
        "IPv6GatewayMetric=100\nIPv6DNSList=2001:db8::53|2001:db8::54|2001:db8::55|\n"
        "[2]\nname=Two\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    auto* ipv6 = f.find<QWidget>("gbIPv6");
    // The IPv6 group starts hidden; the button exchanges it for the IPv4 groups.
    QVERIFY(f.find<QWidget>("gbIP")->isVisible() && !ipv6->isVisible());
    QTest::mouseClick(f.find<QToolButton>("btnIPv6"), Qt::LeftButton);
    QVERIFY(ipv6->isVisible() && f.find<QCheckBox>("chkIPv6")->isVisible());
    QVERIFY(!f.find<QWidget>("gbIP")->isVisible() && !f.find<QWidget>("gbDNS")->isVisible());
    QVERIFY(f.find<QCheckBox>("chkIPv6")->isChecked());
    QVERIFY(f.find<QRadioButton>("radsetipv6")->isChecked());
    auto* address = f.find<QLineEdit>("txtIPv6Address");
    QCOMPARE(address->text(), QStringLiteral("2001:db8::5"));
    QCOMPARE(f.find<QLineEdit>("txtIPv6AddressPrefix")->text(), QStringLiteral("64"));
    QCOMPARE(f.find<QLineEdit>("txtIPv6DNSA")->text(), QStringLiteral("2001:db8::54"));

    address->setFocus();
    // Everything is selected so that the paste replaces the stored address.
    address->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("2001:0db8::7/48"));
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    ClickTab(f, 2);
    // The pasted text is split and shortened: 2001:0db8::7/48 is stored as 2001:db8::7 with prefix
    // 48 in place of 64. The second entry, which the fields do not show, is kept.
    QCOMPARE(f.read("1", "IPv6List"), QStringLiteral("2001:db8::7/48|2001:db8::6/64|"));
    QCOMPARE(f.read("1", "IPv6DNSList"), QStringLiteral("2001:db8::53|2001:db8::54|2001:db8::55|"));
    QCOMPARE(f.read("1", "IPv6Method"), QStringLiteral("manual"));

    // A profile without IPv6 shows the group unticked and automatic; turning IPv6 off saves it.
    QVERIFY(!f.find<QCheckBox>("chkIPv6")->isChecked());
    QVERIFY(f.find<QRadioButton>("radautoipv6")->isChecked());
    // The address cannot be edited while the method is automatic.
    QVERIFY(!address->isEnabled());
    QTest::mouseClick(f.find<QCheckBox>("chkIPv6"), Qt::LeftButton);
    QTest::mouseClick(f.find<QRadioButton>("radoffipv6"), Qt::LeftButton);
    ClickTab(f, 1);
    QCOMPARE(f.read("2", "chkIPv6"), QStringLiteral("1"));
    QCOMPARE(f.read("2", "IPv6Method"), QStringLiteral("off"));
    // Turning IPv6 off without any address stores an empty list.
    QCOMPARE(f.read("2", "IPv6List"), QString());
}

// Creates the QApplication that the widgets, focus handling and clipboard depend on, and runs the
// slots. The moc output follows because the test class is declared in this source file.
QTEST_MAIN(MainWindowEditorTest)
#include "MainWindowEditorTest.moc"
