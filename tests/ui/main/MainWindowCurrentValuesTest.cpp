/*
 * Checks the controls of the main window that pull values into the open profile: from the machine,
 * from the installed printers and from the stored favourite. Each test builds a fixture from
 * settings text and, where the machine matters, a simulated state, shows the window, acts on it
 * and compares fields, messages or stored keys. Tests that read an adapter call ChooseAdapter
 * first, because the reading buttons work on the adapter selected in the list. Small wrappers
 * around the simulated platform drop the IPv6 part of the adapter state for the one test that
 * needs a platform without it.
 */
#include "MainWindowFixture.h"

#include "ui/widgets/OctetEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>

using quillon::OctetEdit;
using quillon::SimAdapter;
using quillon::SimState;

namespace {

// Sets the identity of an adapter and leaves addresses, gateways, DNS servers and DHCP at the
// defaults of SimAdapter, so a caller states just what its case needs.
SimAdapter Adapter(const QString& id, const QString& mac)
{
    SimAdapter adapter;
    adapter.settingId = id;
    adapter.macAddress = mac;
    adapter.serviceName = QStringLiteral("veth");
    adapter.caption = QStringLiteral("[00000001] ") + id;
    return adapter;
}

// Three adapters: DHCP with a gateway, static without gateway and with three DNS servers,
// and one without a connection.
SimState ThreeAdapters()
{
    // The order of the adapters is part of the contract: tests select them by position, 0 for
    // DHCP, 1 for static, 2 for the one without a connection.
    SimState state;
    SimAdapter dhcp = Adapter(QStringLiteral("{dhcp0}"), QStringLiteral("02:00:00:00:00:01"));
    dhcp.dhcpEnabled = true;
    dhcp.ipAddress = QStringList{QStringLiteral("192.168.1.20")};
    dhcp.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    dhcp.defaultIPGateway = QStringList{QStringLiteral("192.168.1.1")};
    dhcp.dnsDomain = QStringLiteral("lan.example");
    SimAdapter fixed = Adapter(QStringLiteral("{fixed0}"), QStringLiteral("02:00:00:00:00:02"));
    // Two addresses and three DNS servers are more than the window's rows show, so a test can see
    // that the first entries are taken and the surplus is left out.
    fixed.ipAddress = QStringList{QStringLiteral("10.1.2.3"), QStringLiteral("10.1.2.4")};
    fixed.ipSubnet = QStringList{QStringLiteral("255.255.0.0"), QStringLiteral("255.255.0.0")};
    fixed.dnsServerSearchOrder = QStringList{QStringLiteral("9.9.9.9"), QStringLiteral("1.1.1.1"),
                                             QStringLiteral("8.8.8.8")};
    SimAdapter unplugged = Adapter(QStringLiteral("{cable0}"), QStringLiteral("02:00:00:00:00:03"));
    // A zero address with a zero mask stands for an adapter that is present but has no usable
    // connection; reading it must end in a message instead of filled fields.
    unplugged.ipAddress = QStringList{QStringLiteral("0.0.0.0")};
    unplugged.ipSubnet = QStringList{QStringLiteral("0.0.0.0")};
    state.adapters = {dhcp, fixed, unplugged};
    // The name carries a domain on purpose: the computer name field is expected to show just the
    // part before the first dot.
    state.hostName = QStringLiteral("bench7.example");
    state.workgroup = QStringLiteral("LABGROUP");
    // The default printer is the second entry, so showing the default cannot be mistaken for
    // showing the first printer in the list.
    state.printers = {{QStringLiteral("Laser"), {}, {}, {}},
                      {QStringLiteral("Inkjet"), {}, {}, {}}};
    state.defaultPrinter = QStringLiteral("Inkjet");
    return state;
}

// Joins the texts of the four octet fields row1 to row4 with dots. Empty octets stay in as empty
// parts, so a cleared row reads "..." and not an empty string. The pointers are used unchecked, so
// row must be the name prefix of an existing octet row, such as "lblIP".
QString RowText(const MainWindowFixture& f, const QString& row)
{
    QStringList parts;
    for (int k = 1; k <= 4; ++k) {
        parts << f.form->findChild<OctetEdit*>(row + QString::number(k))->text();
    }
    return parts.join(QLatin1Char('.'));
}

// Refreshes the list before selecting, so that position refers to the entries just read from the
// machine. On a machine without adapters position 0 is the placeholder entry.
void ChooseAdapter(MainWindowFixture& f, int position)
{
    f.find<QAbstractButton>("btnZeilenRefresh")->click();
    f.find<QComboBox>("cboxZeilen")->setCurrentIndex(position);
}

// An adapter of a backend that does not read IPv6: the simulated one's state without it.
class Ipv4OnlyAdapter : public quillon::AdapterConfig {
public:
    // Takes over the wrapped adapter; the wrapper is its sole owner from here on.
    explicit Ipv4OnlyAdapter(std::unique_ptr<quillon::AdapterConfig> adapter)
        : adapter_(std::move(adapter))
    {
    }

    // The plain reads are forwarded unchanged, so apart from IPv6 the window sees the same adapter
    // as with the simulated platform.
    QString SettingID() const override { return adapter_->SettingID(); }
    QString MACAddress() const override { return adapter_->MACAddress(); }
    QString ServiceName() const override { return adapter_->ServiceName(); }
    quillon::AdapterName Name() const override { return adapter_->Name(); }
    bool IPEnabled() const override { return adapter_->IPEnabled(); }
    bool DHCPEnabled() const override { return adapter_->DHCPEnabled(); }
    QString WINSPrimaryServer() const override { return adapter_->WINSPrimaryServer(); }
    QString WINSSecondaryServer() const override { return adapter_->WINSSecondaryServer(); }
    // Reads the full state and empties the optional IPv6 part of the local copy. An empty optional
    // means "not read", which differs from a present value that says IPv6 is off.
    quillon::AdapterState ReadState() const override
    {
        quillon::AdapterState state = adapter_->ReadState();
        state.ipv6.reset();
        return state;
    }
    // The calls that change the adapter answer NotSupported without reaching the wrapped adapter,
    // so a test using this wrapper cannot alter the simulated machine through them.
    quillon::ResultCode EnableStatic(const QStringList&, const QStringList&) override
    {
        return quillon::rc::NotSupported;
    }
    quillon::ResultCode SetGateways(const QStringList&, const std::optional<QStringList>&) override
    {
        return quillon::rc::NotSupported;
    }
    quillon::ResultCode EnableDHCP() override { return quillon::rc::NotSupported; }
    quillon::ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>&) override
    {
        return quillon::rc::NotSupported;
    }
    quillon::ResultCode SetDNSDomain(const QString&) override { return quillon::rc::NotSupported; }
    quillon::ResultCode SetWINSServer(const QString&, const QString&) override
    {
        return quillon::rc::NotSupported;
    }

private:
    std::unique_ptr<quillon::AdapterConfig> adapter_;
};

// Hands out the adapters of another service, each inside an Ipv4OnlyAdapter. It keeps a reference
// and owns nothing, so the wrapped service has to outlive it.
class Ipv4OnlyAdapters : public quillon::AdapterConfigService {
public:
    explicit Ipv4OnlyAdapters(quillon::AdapterConfigService& adapters) : adapters_(adapters) { }

    // Moves each adapter out of the list returned by the wrapped service into its wrapper. The
    // order is kept, so positions in the window's list still match those in ThreeAdapters.
    quillon::AdapterConfigList Connect() override
    {
        quillon::AdapterConfigList wrapped;
        for (auto& adapter : adapters_.Connect())
            wrapped.push_back(std::make_unique<Ipv4OnlyAdapter>(std::move(adapter)));
        return wrapped;
    }
    QString ConnectionName(const QString& settingId) const override
    {
        return adapters_.ConnectionName(settingId);
    }
    // Unlike the setters of the wrapped adapters, this write is passed on to the simulated
    // service.
    void WriteNameServerList(const QString& settingId, const QStringList& servers) override
    {
        adapters_.WriteNameServerList(settingId, servers);
    }

private:
    quillon::AdapterConfigService& adapters_;
};

// The simulated machine as a platform whose backend reads no IPv6.
class Ipv4OnlyMachine : public quillon::SimPlatform {
public:
    explicit Ipv4OnlyMachine(SimState state) : SimPlatform(std::move(state)) { }

    // Overriding this accessor is what puts the wrappers in place: code that asks the platform for
    // its adapters gets the IPv4 view, and everything else comes from SimPlatform.
    quillon::AdapterConfigService& adapters() override { return ipv4Only_; }

private:
    // The call is qualified on purpose. An unqualified adapters() would reach the override above
    // and bind the wrapper to itself while it is still being constructed. The base class is built
    // before this member and destroyed after it, so the reference stays valid.
    Ipv4OnlyAdapters ipv4Only_{SimPlatform::adapters()};
};

} // namespace

// Qt Test runs the private slots one by one. They share no members, so each can be run alone; a
// slot ending in _data supplies the rows for the slot of the same name.
class MainWindowCurrentValuesTest : public QObject {
    Q_OBJECT
private slots:
    void getIpOfDhcpAdapterFillsDisabledFields();
    void getIpOfStaticAdapterWithoutGateway();
    void getIpOfUnpluggedAdapterChangesNoField();
    void getIpWithoutAdaptersShowsAdapterError();
    void getDnsTakesFirstTwoServersOrAutomatic();
    void labelDoubleClicksReadTheMachine();
    void printerListOpensWithInstalledPrinters();
    void nameFiltersDropForbiddenCharacters();
    void favoriteRoundTrip();
    void favoriteButtonsUseOctetKeysOrFirstListEntries();
    void ipv6FavoriteButtonTakesTheFavoritesIpv6Group();
    void getIpv6FillsTheGroupFromTheAdaptersIpv6_data();
    void getIpv6FillsTheGroupFromTheAdaptersIpv6();
    void getIpv6WhereThePlatformReadsNoneSaysSo();
};

// Position 0 has DHCP on, so the automatic radio must be chosen and the octets disabled, yet the
// fields still show the address, mask and gateway the adapter currently has.
void MainWindowCurrentValuesTest::getIpOfDhcpAdapterFillsDisabledFields()
{
    MainWindowFixture f("[1]\nname=One\n", ThreeAdapters());
    QVERIFY(f.show());
    ChooseAdapter(f, 0);
    f.find<QAbstractButton>("btnGetIP")->click();
    QVERIFY(f.find<QRadioButton>("radautoip")->isChecked());
    QVERIFY(!f.form->findChild<OctetEdit*>(QStringLiteral("lblIP1"))->isEnabled());
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("192.168.1.20"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.255.255.0"));
    QCOMPARE(RowText(f, QStringLiteral("lblGate")), QStringLiteral("192.168.1.1"));
    // Values read from the machine count as an unsaved edit of the profile.
    QVERIFY(f.form->HasChanges());
}

void MainWindowCurrentValuesTest::getIpOfStaticAdapterWithoutGateway()
{
    MainWindowFixture f("[1]\nGatewayList=7.7.7.7|\nIPradio=0\n", ThreeAdapters());
    QVERIFY(f.show());
    ChooseAdapter(f, 1);
    f.find<QAbstractButton>("btnGetIP")->click();
    QVERIFY(f.find<QRadioButton>("radsetip")->isChecked());
    // The IP button was the only one clicked, yet the DNS choice must be manual too, in line with
    // a static address.
    QVERIFY(f.find<QRadioButton>("radsetdns")->isChecked());
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("10.1.2.3"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.255.0.0"));
    QCOMPARE(RowText(f, QStringLiteral("lblGate")), QStringLiteral("..."));
}

void MainWindowCurrentValuesTest::getIpOfUnpluggedAdapterChangesNoField()
{
    MainWindowFixture f("[1]\nIPList=5.5.5.5:255.0.0.0|\n", ThreeAdapters());
    QVERIFY(f.show());
    ChooseAdapter(f, 2);
    QString message;
    // Has to be armed before the click, since the message appears while the click is being
    // handled. The string is filled through the pointer and must live until then.
    CaptureNextMessage(&message);
    f.find<QAbstractButton>("btnGetIP")->click();
    QCOMPARE(message,
             QStringLiteral("Cable not connected or no connection possible.\n\r"
                            "Getting current settings requires existing connection."));
    // The address of the profile survives: a failed read replaces nothing.
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("5.5.5.5"));
}

void MainWindowCurrentValuesTest::getIpWithoutAdaptersShowsAdapterError()
{
    // No simulated state is passed, and the list then offers the placeholder checked below.
    MainWindowFixture f("[1]\n");
    QVERIFY(f.show());
    ChooseAdapter(f, 0);
    QCOMPARE(f.find<QComboBox>("cboxZeilen")->currentText(),
             QStringLiteral("[!] No network adapter found"));
    QString message;
    CaptureNextMessage(&message);
    f.find<QAbstractButton>("btnGetIP")->click();
    // Start and end of the message are fixed; the text between them is left open. The comparison
    // further down still covers it, since the DNS button must give the identical message.
    QVERIFY2(message.startsWith(QStringLiteral("Exception-Error\n\r")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("\n\r\n\rNo network adapter found (?)")),
             qPrintable(message));

    QString dnsMessage;
    CaptureNextMessage(&dnsMessage);
    f.find<QAbstractButton>("btnGetDNS")->click();
    QCOMPARE(dnsMessage, message);
}

void MainWindowCurrentValuesTest::getDnsTakesFirstTwoServersOrAutomatic()
{
    // Manual DNS with two stored servers is the starting point, so both outcomes are visible:
    // first the servers are replaced, later they are emptied.
    MainWindowFixture f("[1]\nIPradio=0\nDNSList=4.4.4.4|5.5.5.5|\n", ThreeAdapters());
    QVERIFY(f.show());
    ChooseAdapter(f, 1);
    f.find<QAbstractButton>("btnGetDNS")->click();
    QVERIFY(f.find<QRadioButton>("radsetdns")->isChecked());
    QCOMPARE(RowText(f, QStringLiteral("lblDNSP")), QStringLiteral("9.9.9.9"));
    QCOMPARE(RowText(f, QStringLiteral("lblDNSA")), QStringLiteral("1.1.1.1"));
    // The list is still filled from ChooseAdapter, so changing the index is enough. This adapter
    // has no DNS servers set, which must select automatic and empty both rows.
    f.find<QComboBox>("cboxZeilen")->setCurrentIndex(0);
    f.find<QAbstractButton>("btnGetDNS")->click();
    QVERIFY(f.find<QRadioButton>("radautodns")->isChecked());
    QCOMPARE(RowText(f, QStringLiteral("lblDNSP")), QStringLiteral("..."));
    QCOMPARE(RowText(f, QStringLiteral("lblDNSA")), QStringLiteral("..."));
}

void MainWindowCurrentValuesTest::labelDoubleClicksReadTheMachine()
{
    MainWindowFixture f("[1]\n", ThreeAdapters());
    QVERIFY(f.show());
    // The DNS domain belongs to an adapter, and of the three only the first has one. The computer
    // name, workgroup and default printer come from the machine as a whole.
    ChooseAdapter(f, 0);
    // Remembered instead of assumed, because the point is that the double clicks leave the change
    // mark as it was, whatever it was.
    const bool before = f.form->HasChanges();
    QTest::mouseDClick(f.find<QLabel>("lblComputerName"), Qt::LeftButton);
    QTest::mouseDClick(f.find<QLabel>("lblWorkgroup"), Qt::LeftButton);
    QTest::mouseDClick(f.find<QLabel>("lblDNSDomain"), Qt::LeftButton);
    QTest::mouseDClick(f.find<QLabel>("lblPrinter"), Qt::LeftButton);
    // "bench7.example" is cut at the dot and gives "bench7".
    QCOMPARE(f.find<QLineEdit>("txtComputerName")->text(), QStringLiteral("bench7"));
    QCOMPARE(f.find<QLineEdit>("txtWorkgroup")->text(), QStringLiteral("LABGROUP"));
    QCOMPARE(f.find<QLineEdit>("txtDNSDomain")->text(), QStringLiteral("lan.example"));
    QCOMPARE(f.find<QComboBox>("cboxPrinter")->currentText(), QStringLiteral("Inkjet"));
    // Just the default printer is put into the box; the full list of two arrives when the box is
    // opened, as the next test shows.
    QCOMPARE(f.find<QComboBox>("cboxPrinter")->count(), 1);
    QCOMPARE(f.form->HasChanges(), before);
}

void MainWindowCurrentValuesTest::printerListOpensWithInstalledPrinters()
{
    MainWindowFixture f("[1]\nPrinterName=Inkjet\n[Settings]\nMinimizeNotExit=0\n",
                        ThreeAdapters());
    QVERIFY(f.show());
    auto* printers = f.find<QComboBox>("cboxPrinter");
    // Opening the popup is what loads the installed printers. It is closed again at once, so
    // nothing has been picked from it.
    printers->showPopup();
    printers->hidePopup();
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->itemText(0), QStringLiteral("Laser"));
    // The stored "Inkjet" is not selected again although it is installed: opening the list without
    // picking leaves no selection and marks the profile changed.
    QCOMPARE(printers->currentIndex(), -1);
    QVERIFY(f.form->HasChanges());
    f.form->SaveEditor(QStringLiteral("1"));
    // Saving with no selection stores an empty printer name in place of "Inkjet".
    QCOMPARE(f.read("1", "PrinterName"), QString());
}

void MainWindowCurrentValuesTest::nameFiltersDropForbiddenCharacters()
{
    MainWindowFixture f("[1]\n");
    QVERIFY(f.show());
    for (const char* name : {"txtComputerName", "txtWorkgroup"}) {
        auto* field = f.find<QLineEdit>(name);
        field->setFocus();
        // Iterating a QByteArray visits the six characters only; a range loop over the bare
        // literal would also send its terminating zero as a key.
        for (char key : QByteArray("my pc!")) {
            QTest::keyClick(field, key);
        }
        // Both fields drop the exclamation mark, but the space is allowed in a workgroup and not
        // in a computer name.
        const QString expected = QLatin1String(name) == QLatin1String("txtWorkgroup")
            ? QStringLiteral("my pc")
            : QStringLiteral("mypc");
        QCOMPARE(field->text(), expected);
        // Dropping a typed character must not move the cursor: it stays behind the last accepted
        // one, at 4 for "mypc" and 5 for "my pc".
        QCOMPARE(field->cursorPosition(), expected.size());
    }
    auto* pcName = f.find<QLineEdit>("txtComputerName");
    // Text set in one go is filtered as well. The quote, asterisk, braces and tilde go; percent,
    // hyphen, full stop, underscore and the accented letter stay.
    pcName->setText(QStringLiteral("a\"b*c{d}~%-._\u00e9"));
    QCOMPARE(pcName->text(), QStringLiteral("abcd%-._\u00e9"));
    // Position 1 is where the first dropped character, the quote after "a", had been.
    QCOMPARE(pcName->cursorPosition(), 1);
    // Twenty letters are cut to the fifteen a computer name may have here.
    pcName->setText(QStringLiteral("abcdefghijklmnopqrst"));
    QCOMPARE(pcName->text().size(), 15);
}

void MainWindowCurrentValuesTest::favoriteRoundTrip()
{
    MainWindowFixture f("[1]\nname=Work\nScriptPath=/s/a.sh\nComputerName=w1\n"
                        "[2]\nname=Home\n[Settings]\nCurrentTab=1\n");
    QVERIFY(f.show());
    // CurrentTab=1 makes profile 1 the one saved as favourite, its name included.
    f.form->findChild<QAction*>(QStringLiteral("SaveasFavorite1"))->trigger();
    QCOMPARE(f.read("Fav", "ScriptPath"), QStringLiteral("/s/a.sh"));
    QCOMPARE(f.read("Fav", "name"), QStringLiteral("Work"));

    f.form->findChild<QTabBar*>(QStringLiteral("tabsSet"))->setCurrentIndex(2);
    f.form->findChild<QAction*>(QStringLiteral("LoadFavorite1"))->trigger();
    // Loading writes the script path to the section of the open profile at once, before any save,
    // while the other values wait in the fields as an unsaved change.
    QCOMPARE(f.read("2", "ScriptPath"), QStringLiteral("/s/a.sh"));
    QCOMPARE(f.find<QLineEdit>("txtComputerName")->text(), QStringLiteral("w1"));
    QCOMPARE(f.find<QTabBar>("tabsSet")->tabText(2), QStringLiteral("Home"));
    QVERIFY(f.form->HasChanges());
    f.form->SaveEditor(QStringLiteral("2"));
    // The favourite carries the name "Work", but loading it must not rename the profile, neither
    // on the tab nor in the file.
    QCOMPARE(f.read("2", "name"), QStringLiteral("Home"));
}

void MainWindowCurrentValuesTest::favoriteButtonsUseOctetKeysOrFirstListEntries()
{
    // This favourite has lists and no single octet keys, so the first list entry fills the rows.
    MainWindowFixture f("[1]\n[Fav]\nIPList=10.9.8.7:255.255.0.0|10.9.8.6:255.255.0.0|\n"
                        "GatewayList=10.9.0.1|\nIPradio=0\nDNSList=1.0.0.1|1.0.0.2|\n");
    QVERIFY(f.show());
    f.find<QAbstractButton>("btnFavIP")->click();
    QCOMPARE(RowText(f, QStringLiteral("lblIP")), QStringLiteral("10.9.8.7"));
    QCOMPARE(RowText(f, QStringLiteral("lblSub")), QStringLiteral("255.255.0.0"));
    QCOMPARE(RowText(f, QStringLiteral("lblGate")), QStringLiteral("10.9.0.1"));
    // With IPradio=0 and no IPradioauto key neither radio is checked; the window does not fall
    // back to one of them.
    QVERIFY(!f.find<QRadioButton>("radsetip")->isChecked());
    QVERIFY(!f.find<QRadioButton>("radautoip")->isChecked());
    f.find<QAbstractButton>("btnFavDNS")->click();
    QCOMPARE(RowText(f, QStringLiteral("lblDNSP")), QStringLiteral("1.0.0.1"));
    QCOMPARE(RowText(f, QStringLiteral("lblDNSA")), QStringLiteral("1.0.0.2"));
    QVERIFY(f.find<QRadioButton>("radsetdns")->isChecked());

    MainWindowFixture g("[1]\n[Fav]\nIPList=10.9.8.7:255.255.0.0|\nIP1=172\nIP2=16\nIP3=0\nIP4=9\n"
                        "IPradioauto=1\nIPradio=0\nchkIP=0\n");
    QVERIFY(g.show());
    g.find<QAbstractButton>("btnFavIP")->click();
    QCOMPARE(RowText(g, QStringLiteral("lblIP")), QStringLiteral("172.16.0.9"));
    QCOMPARE(RowText(g, QStringLiteral("lblSub")), QStringLiteral("..."));
    QVERIFY(g.find<QRadioButton>("radautoip")->isChecked());
    QVERIFY(!g.find<QCheckBox>("chkIP")->isChecked());
}

void MainWindowCurrentValuesTest::ipv6FavoriteButtonTakesTheFavoritesIpv6Group()
{
    MainWindowFixture f("[1]\nname=One\n[2]\nname=Two\n[Fav]\nchkIPv6=1\nIPv6Method=manual\n"
                        "IPv6List=2001:db8::9/56|\nIPv6Gateway=fe80::9\nIPv6GatewayMetric=5\n"
                        "IPv6DNSList=2001:db8::35|\n[Settings]\nMinimizeNotExit=0\n");
    QVERIFY(f.show());
    f.find<QAbstractButton>("btnIPv6")->click();
    f.find<QAbstractButton>("btnFavIPv6")->click();
    QVERIFY(f.find<QCheckBox>("chkIPv6")->isChecked());
    QVERIFY(f.find<QRadioButton>("radsetipv6")->isChecked());
    QCOMPARE(f.find<QLineEdit>("txtIPv6Address")->text(), QStringLiteral("2001:db8::9"));
    QCOMPARE(f.find<QLineEdit>("txtIPv6Gateway")->text(), QStringLiteral("fe80::9"));
    // Taken from the favourite, the group is saved with the profile.
    auto* tabs = f.find<QTabBar>("tabsSet");
    // Leaving the tab is what saves profile 1. The prefix 56 and the metric 5 must reach its
    // section too, although the fields checked above do not include them.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(f.read("1", "IPv6List"), QStringLiteral("2001:db8::9/56|"));
    QCOMPARE(f.read("1", "IPv6GatewayMetric"), QStringLiteral("5"));
}

void MainWindowCurrentValuesTest::getIpv6FillsTheGroupFromTheAdaptersIpv6_data()
{
    // Columns are fetched by name, but the values of a row are streamed by position, so a new
    // column has to be added at the same place in each row.
    QTest::addColumn<QString>("ipv6");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<int>("metric");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("alternate");
    // The metric belongs to the gateway shown: 20 from fe80::1, although the second gateway has
    // the lower metric 5.
    QTest::newRow("manual, first of each")
        << R"({"mode": "manual", "addresses": ["2001:db8::10/64", "2001:db8::11/48"],
               "gateways": [{"address": "fe80::1", "metric": 20}, {"address": "fe80::2", "metric": 5}],
               "dnsServers": ["2001:db8::53", "2001:db8::54", "2001:db8::55"]})"
        << "radsetipv6"
        << "2001:db8::10"
        << "64"
        << "fe80::1" << 20 << "2001:db8::53"
        << "2001:db8::54";
    // Automatic mode still shows what the adapter obtained. The single DNS server leaves the
    // alternate field empty.
    QTest::newRow("automatic, as obtained")
        << R"({"mode": "automatic", "addresses": ["fd77::200:ff:fe00:2/64"],
               "gateways": [{"address": "fe80::77", "metric": 1024}], "dnsServers": ["fd77::53"]})"
        << "radautoipv6"
        << "fd77::200:ff:fe00:2"
        << "64"
        << "fe80::77" << 1024 << "fd77::53"
        << "";
    // Only the mode is given, so the expected result is empty fields and a metric of 0.
    QTest::newRow("off, nothing") << R"({"mode": "off"})"
                                  << "radoffipv6"
                                  << ""
                                  << ""
                                  << "" << 0 << ""
                                  << "";
}

// The adapter's IPv6 in the fields: what the profile showed before is replaced, also by empty
// fields where the adapter has nothing.
void MainWindowCurrentValuesTest::getIpv6FillsTheGroupFromTheAdaptersIpv6()
{
    QFETCH(QString, ipv6);
    // Declared before the fixture, so the directory is removed after the window and its platform
    // are gone.
    QTemporaryDir machineDir;
    const QString machine = machineDir.filePath(QStringLiteral("machine.json"));
    QFile file(machine);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The row's JSON text becomes the value of the "IPv6" key, and the closing brackets are added
    // after it. A row must therefore be a complete JSON object.
    file.write(R"({"adapters": [{"SettingID": "{six0}", "MACAddress": "02:00:00:00:00:02",
        "ServiceName": "veth", "Caption": "[00000001] six0", "IPAddress": ["10.1.2.3"],
        "IPSubnet": ["255.0.0.0"], "IPv6": )"
               + ipv6.toUtf8() + "}]}");
    // Closing writes out the buffered data before the platform is given the path.
    file.close();
    // The profile starts with values that occur in none of the rows, such as metric 7 and prefix
    // 56, so a field that was not replaced fails the comparison.
    MainWindowFixture f(
        "[1]\nchkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::9/56|\n"
        "IPv6Gateway=fe80::9\nIPv6GatewayMetric=7\nIPv6DNSList=2001:db8::99|2001:db8::98|\n",
        std::make_unique<quillon::SimPlatform>(machine));
    QVERIFY(f.show());
    ChooseAdapter(f, 0);
    f.find<QAbstractButton>("btnIPv6")->click();
    f.find<QAbstractButton>("btnGetIPv6")->click();
    QFETCH(QString, radio);
    QVERIFY(f.form->findChild<QRadioButton*>(radio)->isChecked());
    QTEST(f.find<QLineEdit>("txtIPv6Address")->text(), "address");
    QTEST(f.find<QLineEdit>("txtIPv6AddressPrefix")->text(), "prefix");
    QTEST(f.find<QLineEdit>("txtIPv6Gateway")->text(), "gateway");
    QTEST(f.find<QSpinBox>("spinIPv6Metric")->value(), "metric");
    QTEST(f.find<QLineEdit>("txtIPv6DNSP")->text(), "preferred");
    QTEST(f.find<QLineEdit>("txtIPv6DNSA")->text(), "alternate");
    // The tick stays set in the "off" row as well: off is a setting to apply, not the absence of
    // IPv6 from the profile.
    QVERIFY(f.find<QCheckBox>("chkIPv6")->isChecked());
    QVERIFY(f.form->HasChanges());
}

void MainWindowCurrentValuesTest::getIpv6WhereThePlatformReadsNoneSaysSo()
{
    // The wrapped platform reports no IPv6 at all, which must lead to a message and not be taken
    // for "off".
    MainWindowFixture f("[1]\nchkIPv6=1\nIPv6Method=manual\nIPv6List=2001:db8::9/56|\n",
                        std::make_unique<Ipv4OnlyMachine>(ThreeAdapters()));
    QVERIFY(f.show());
    ChooseAdapter(f, 1);
    f.find<QAbstractButton>("btnIPv6")->click();
    QString message;
    CaptureNextMessage(&message);
    f.find<QAbstractButton>("btnGetIPv6")->click();
    QCOMPARE(message,
             QStringLiteral("This system does not tell the adapter's IPv6 settings, so "
                            "they cannot be read here."));
    // The profile's own choice and address are kept after the message.
    QVERIFY(f.find<QRadioButton>("radsetipv6")->isChecked());
    QCOMPARE(f.find<QLineEdit>("txtIPv6Address")->text(), QStringLiteral("2001:db8::9"));
}

// Supplies main() with a QApplication, which the widgets need. The generated moc code is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowCurrentValuesTest)
#include "MainWindowCurrentValuesTest.moc"
