/*
 * Drives the main window against a simulated machine to check what happens when an adapter arrives
 * on a network that a profile remembers, and how networks get remembered and forgotten. In the
 * arrival tests the machine lives in a state file: the fixture starts the tray, a test rewrites
 * the file as another program would, and the outcome is read from the notices shown and from the
 * EnableDHCP calls recorded in that same file. The tests of the tab menu and of the offer after an
 * activation take an in-memory machine instead and read the result back from settings.ini.
 */
#include "MainWindowFixture.h"

#include "engine/Activation.h"
#include "engine/KnownNetworks.h"
#include "lang/LangText.h"
#include "platform/sim/SimMachine.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/main/ArrivalNotices.h"
#include "ui/main/NetworkOffer.h"

#include <QAction>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabBar>

namespace {

using quillon::NetworkFingerprint;
using quillon::SimAdapter;
using quillon::SimState;

// Must stay equal to the Networks line that Settings() writes for Office, or the arrival tests
// would find no known network.
NetworkFingerprint OfficeNetwork()
{
    NetworkFingerprint n;
    n.gateway = QStringLiteral("192.168.1.1");
    n.gatewayMac = QStringLiteral("02:00:00:00:0A:01");
    return n;
}

NetworkFingerprint StrangerNetwork()
{
    NetworkFingerprint n = OfficeNetwork();
    n.gatewayMac = QStringLiteral("02:00:00:00:0C:01");
    return n;
}

// eth0, static, on the network that is given.
SimState MachineOn(const NetworkFingerprint& network)
{
    SimAdapter a;
    a.settingId = QStringLiteral("{eth0}");
    a.caption = QStringLiteral("[00000002] eth0");
    a.ipAddress = QStringList{QStringLiteral("192.168.1.60")};
    a.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    a.defaultIPGateway = QStringList{QStringLiteral("192.168.1.1")};
    a.network = network;
    SimState s;
    s.adapters = {a};
    return s;
}

// Office takes eth0 to DHCP, which it is not now; it knows the office network.
QByteArray Settings(const QByteArray& officeKeys = {}, const QByteArray& options = {})
{
    // The position of each argument decides its section: options fall into [Settings], officeKeys
    // into [1]. Either must end in a line break, or the next section header would be glued to its
    // last line.
    return "[Settings]\nDevices=1\nLastActive=2\nLanguage=en\n" + options
        + "[Device0]\nSettingID={eth0}\n"
          "[1]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=0\nchkDNS=0\n"
          "Networks=gateway=192.168.1.1;gatewayMac=02:00:00:00:0A:01\n"
        + officeKeys + "[2]\nname=Home\nDeviceID=0\nchkIP=0\nchkDNS=0\n";
}

// Upper limit in milliseconds for the polling checks, which go on as soon as their condition
// holds; the full time passes only on failure.
constexpr int kArrivalMs = 3000;

// The main window with its tray over a state file another program may change.
struct ArrivalFixture {
    explicit ArrivalFixture(const QByteArray& settings,
                            const NetworkFingerprint& network = OfficeNetwork())
    {
        settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(settingsPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
        file.close();
        // The window is given no settings path, so the variable has to name this file before the
        // window is built.
        qputenv("QUILLON_SETTINGS", settingsPath.toUtf8());
        statePath = dir.filePath(QStringLiteral("machine.json"));
        quillon::SaveSimState(statePath, MachineOn(network));
        platform = std::make_unique<quillon::SimPlatform>(statePath);
        form = std::make_unique<quillon::MainWindow>(*platform);
        // Hands the window the fixture's own progress dialog and activation state, which lets a
        // test watch activation.Running.
        form->SetProgressDialog([this]() -> quillon::ActivationDialog& { return progress; }, activation);
    }

    // Starts the tray; the notices are watched from before its first look.
    QSignalSpy* startTray()
    {
        // The spy is attached once this call has returned and counts notices from then on. The
        // caller owns it; without an ArrivalNotices child the result is null.
        form->ShowForStartMode(quillon::StartMode::Hidden);
        auto* notices = form->findChild<quillon::ArrivalNotices*>();
        return notices ? new QSignalSpy(notices, &quillon::ArrivalNotices::shown) : nullptr;
    }

    // Loads, changes and saves the whole state, so the calls recorded so far survive the move and
    // dhcpCalls() keeps counting from them.
    void moveTo(const NetworkFingerprint& network) const
    {
        SimState s = quillon::LoadSimState(statePath);
        s.adapters[0].network = network;
        quillon::SaveSimState(statePath, s);
    }

    int dhcpCalls() const { return quillon::LoadSimState(statePath).callsOf("EnableDHCP").size(); }

    // Order matters here: progress refers to activation, and form refers to platform and progress.
    // Members die in reverse, so the window goes first and the folder last.
    QTemporaryDir dir;
    QString settingsPath;
    QString statePath;
    quillon::ActivationState activation;
    quillon::ActivationDialog progress{activation};
    std::unique_ptr<quillon::SimPlatform> platform;
    std::unique_ptr<quillon::MainWindow> form;
};

} // namespace

class NetworkArrivalTest : public QObject {
    Q_OBJECT
private slots:
    void asksOnceAndItsClickApplies();
    void appliesByItselfWhenTheProfileSaysSo();
    void staysQuietWhereItShould_data();
    void staysQuietWhereItShould();
    void tabMenuRemembersAndForgets();
    void successfulActivationOffersOnce();
};

void NetworkArrivalTest::asksOnceAndItsClickApplies()
{
    // Without an OnArrival key Office asks before it applies.
    ArrivalFixture f(Settings());
    std::unique_ptr<QSignalSpy> shown(f.startTray());
    QVERIFY(shown);
    QTRY_COMPARE_WITH_TIMEOUT(shown->size(), 1, kArrivalMs);
    QCOMPARE(shown->at(0).at(0).toString(), QStringLiteral("Office network found: apply Office?"));

    // More events of the same arrival (a new DNS server, say) tell nothing new.
    SimState s = quillon::LoadSimState(f.statePath);
    s.adapters[0].dnsServerSearchOrder = QStringList{QStringLiteral("192.168.1.53")};
    quillon::SaveSimState(f.statePath, s);
    // That no second notice comes cannot be polled for, so a fixed time passes before the count is
    // read.
    QTest::qWait(1500);
    QCOMPARE(shown->size(), 1);
    QCOMPARE(f.dhcpCalls(), 0);

    // Stands in for the user's click on the notification. Office has IPradio=0, so applying it
    // shows as one EnableDHCP call, from 0 to 1.
    emit f.form->trayIcon()->messageClicked();
    QTRY_COMPARE_WITH_TIMEOUT(f.dhcpCalls(), 1, kArrivalMs);
    // The activation must be over before the second click; otherwise that click might be ignored
    // merely because one was still running.
    QTRY_VERIFY(!f.activation.Running);
    // A second click on the old notification applies nothing more.
    emit f.form->trayIcon()->messageClicked();
    QTest::qWait(300);
    QCOMPARE(f.dhcpCalls(), 1);

    // Off to a stranger's 192.168.1.1 and straight back: the link flaps, nothing is asked.
    f.moveTo(StrangerNetwork());
    // Long enough for the change to be noticed while away; the count must still be the 1 from the
    // first arrival.
    QTest::qWait(1200);
    f.moveTo(OfficeNetwork());
    QTest::qWait(1500);
    QCOMPARE(shown->size(), 1);
}

void NetworkArrivalTest::appliesByItselfWhenTheProfileSaysSo()
{
    // No click is emitted in this test, so the EnableDHCP call can come only from the arrival
    // itself.
    ArrivalFixture f(Settings("OnArrival=apply\n"));
    std::unique_ptr<QSignalSpy> shown(f.startTray());
    QTRY_COMPARE_WITH_TIMEOUT(shown->size(), 1, kArrivalMs);
    QCOMPARE(shown->at(0).at(0).toString(), QStringLiteral("Office network found: Office applied"));
    QTRY_COMPARE_WITH_TIMEOUT(f.dhcpCalls(), 1, kArrivalMs);
}

// Each row removes one condition for a notice. In the last, the replaced text gives Office the
// static address, mask and gateway that MachineOn() sets; the line break that followed IPradio=0
// now ends the GatewayList line.
void NetworkArrivalTest::staysQuietWhereItShould_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("stranger");
    QTest::newRow("the profile says nothing") << Settings("OnArrival=nothing\n") << false;
    // Passed as options, the key lands in [Settings] and not in the profile.
    QTest::newRow("the Options leave it off") << Settings({}, "RecognizeNetworks=0\n") << false;
    QTest::newRow("same address, another router") << Settings() << true;
    // Office already in effect (eth0 static as it sets it): nothing to offer.
    QTest::newRow("the profile is in effect")
        << Settings().replace("IPradio=0",
                              "IPradio=1\nIPList=192.168.1.60:255.255.255.0|\n"
                              "GatewayList=192.168.1.1|")
        << false;
}

void NetworkArrivalTest::staysQuietWhereItShould()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, stranger);
    ArrivalFixture f(settings, stranger ? StrangerNetwork() : OfficeNetwork());
    std::unique_ptr<QSignalSpy> shown(f.startTray());
    QVERIFY(shown);
    // Silence has no event to wait for, so the whole two seconds pass in every row.
    QTest::qWait(2000);
    QCOMPARE(shown->size(), 0);
    QCOMPARE(f.dhcpCalls(), 0);
}

void NetworkArrivalTest::tabMenuRemembersAndForgets()
{
    MainWindowFixture f("[Settings]\nDevices=1\n[Device0]\nSettingID={eth0}\n"
                        "[2]\nname=Home\nDeviceID=0\n",
                        MachineOn(StrangerNetwork()));
    QVERIFY(f.show());
    // The current tab picks the section that is written, here [2]; the 1 at the end of the action
    // names does not.
    f.find<QTabBar>("tabsSet")->setCurrentIndex(2);
    f.find<QAction>("BelongsToNetwork1")->trigger();
    QCOMPARE(f.read("2", "Networks"), quillon::NetworkToText(StrangerNetwork()));
    f.find<QAction>("OnArrivalApply1")->trigger();
    QCOMPARE(f.read("2", "OnArrival"), QStringLiteral("apply"));
    // Only the remembered networks go; the check on name shows that the rest of the section stays.
    f.find<QAction>("ForgetNetworks1")->trigger();
    QCOMPARE(f.read("2", "Networks"), QStringLiteral("<absent>"));
    QCOMPARE(f.read("2", "name"), QStringLiteral("Home"));

    // Where nothing identifies the network, the user is told and nothing is written.
    f.platform->setState(MachineOn({}));
    // The capture is armed before the action is triggered, because the message box holds up the
    // trigger until it is closed.
    QString message;
    CaptureNextMessage(&message);
    f.find<QAction>("BelongsToNetwork1")->trigger();
    // These settings name no Language, so the expected text is looked up instead of spelled out.
    QCOMPARE(message, quillon::LangText(quillon::Text::NothingIdentifiesTheNetwork));
    QCOMPARE(f.read("2", "Networks"), QStringLiteral("<absent>"));
}

void NetworkArrivalTest::successfulActivationOffersOnce()
{
    MainWindowFixture f("[Settings]\nDevices=1\nLanguage=en\n[Device0]\nSettingID={eth0}\n"
                        "[2]\nname=Home\nDeviceID=0\n",
                        MachineOn(StrangerNetwork()));
    // Built by the test on the window's platform, so AfterActivation can be called with a chosen
    // outcome and no real activation.
    quillon::NetworkOffer offer(*f.platform, *f.form);
    const quillon::ActivationState done;
    quillon::ActivationOutcome outcome;
    outcome.section = QStringLiteral("2");
    QString question;
    // Armed first, since AfterActivation does not return until its question is answered.
    WhenModalOpens([&question](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    offer.AfterActivation(done, outcome);
    QCOMPARE(question,
             QStringLiteral("Home was applied. Remember the network here, so that "
                            "Quillon offers Home when it arrives there again?"));
    QCOMPARE(f.read("2", "Networks"), quillon::NetworkToText(StrangerNetwork()));
    QCOMPARE(f.read("2", "NetworkOffered"), QStringLiteral("1"));

    // Once only, and never after a failed activation.
    quillon::IniFile ini(f.path);
    // Takes the networks away but leaves NetworkOffered=1, so the next call has only that key to
    // hold it back. No answer is armed any more: another question would stay open and stall the
    // test.
    quillon::ForgetProfileNetworks(ini, QStringLiteral("2"));
    offer.AfterActivation(done, outcome);
    // With the key gone, hadError alone must prevent the question. The single check at the end
    // covers both calls.
    ini.deleteKey(QStringLiteral("2"), QStringLiteral("NetworkOffered"));
    outcome.hadError = true;
    offer.AfterActivation(done, outcome);
    QCOMPARE(f.read("2", "Networks"), QStringLiteral("<absent>"));
}

QTEST_MAIN(NetworkArrivalTest)
#include "NetworkArrivalTest.moc"
