#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPlatform.h"
#include "ui/main/MainWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using quillon::SimAdapter;
using quillon::SimState;

// eth0 as the Office profile (1) sets it: static, one gateway, two DNS servers.
SimState OfficeMachine()
{
    SimAdapter a;
    a.settingId = QStringLiteral("{eth0}");
    a.macAddress = QStringLiteral("52:54:00:12:34:56");
    a.serviceName = QStringLiteral("virtio_net");
    a.caption = QStringLiteral("[00000002] eth0");
    a.dhcpEnabled = false;
    a.ipAddress = QStringList{QStringLiteral("10.0.0.2")};
    a.ipSubnet = QStringList{QStringLiteral("255.255.255.0")};
    a.defaultIPGateway = QStringList{QStringLiteral("10.0.0.1")};
    a.dnsServerSearchOrder = QStringList{QStringLiteral("10.0.0.53"), QStringLiteral("10.0.0.54")};
    SimState s;
    s.adapters = {a};
    s.connectionNames[a.settingId] = QStringLiteral("eth0");
    return s;
}

// LastActive=1 is where the first tooltip, Office, comes from. Home has both radio values at 0,
// meaning DHCP and automatic DNS, so it needs no lists.
const QByteArray kSettings =
    "[Settings]\nDevices=1\nLastActive=1\nLanguage=en\n"
    "[Device0]\nSettingID={eth0}\n"
    "[1]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
    "IPList=10.0.0.2:255.255.255.0|\nGatewayList=10.0.0.1|\n"
    "chkDNS=1\nDNSradio=1\nDNSList=10.0.0.53|10.0.0.54|\n"
    "[2]\nname=Home\nDeviceID=0\nchkIP=1\nIPradio=0\nchkDNS=1\nDNSradio=0\n";

// The main window over a settings.ini and a simulated machine whose state file another
// process may change.
struct TrayFixture {
    explicit TrayFixture(const QByteArray& settings = kSettings)
    {
        settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(settingsPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
        file.close();
        qputenv("QUILLON_SETTINGS", settingsPath.toUtf8());
        statePath = dir.filePath(QStringLiteral("machine.json"));
        // The state file has to exist before the platform is opened on it. The platform gets the
        // path and not a state object, which is what lets a test change the machine from outside.
        quillon::SaveSimState(statePath, OfficeMachine());
        platform = std::make_unique<quillon::SimPlatform>(statePath);
        form = std::make_unique<quillon::MainWindow>(*platform);
    }

    // What another program does to eth0: written as a whole new file, as a tool would.
    void changeBehindTheBack(const std::function<void(SimAdapter&)>& change) const
    {
        // Starts from what the file holds now, so changes add up: a DNS server set in one call is
        // still there after a later call that touches the address alone.
        SimState s = quillon::LoadSimState(statePath);
        change(s.adapters[0]);
        quillon::SaveSimState(statePath, s);
    }

    QString tip() const { return form->trayIcon()->toolTip(); }

    // Declared first and so removed last, after the window and the platform that use the files in
    // it.
    QTemporaryDir dir;
    QString settingsPath;
    QString statePath;
    std::unique_ptr<quillon::SimPlatform> platform;
    std::unique_ptr<quillon::MainWindow> form;
};

// Upper limit for the tooltip to catch up; the waiting macros return as soon as the text matches.
constexpr int kFollowMs = 1500;

} // namespace

class TrayLiveStateTest : public QObject {
    Q_OBJECT
private slots:
    void tooltipAndIconFollowTheLiveState();
    void tooltipSpeaksTheLanguageInForce();
    void identityOnlyProfileMatches();
    void unreadableAdaptersClaimNothing();
    void nothingIsWatchedWithoutTheIcon();
};

void TrayLiveStateTest::tooltipAndIconFollowTheLiveState()
{
    TrayFixture f;
    QCOMPARE(f.tip(), QStringLiteral("Quillon\nOffice")); // the start hint, until checked
    const qint64 normalIcon = f.form->trayIcon()->icon().cacheKey();
    f.form->ShowForStartMode(quillon::StartMode::Hidden);
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nOffice on eth0"), kFollowMs);
    QCOMPARE(f.form->trayIcon()->icon().cacheKey(), normalIcon);

    // A DHCP client takes the link over: Home (DHCP, automatic DNS) is what it is now.
    f.changeBehindTheBack([](SimAdapter& a) {
        a.dhcpEnabled = true;
        a.ipAddress = QStringList{QStringLiteral("172.16.0.40")};
        a.dnsServerSearchOrder = QStringList{QStringLiteral("172.16.0.1")};
    });
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nHome on eth0"), kFollowMs);

    // Someone types a static address of their own: no profile is in effect.
    f.changeBehindTheBack([](SimAdapter& a) {
        a.dhcpEnabled = false;
        a.ipAddress = QStringList{QStringLiteral("10.0.0.99")};
    });
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nno profile matches"), kFollowMs);
    QVERIFY(f.form->trayIcon()->icon().cacheKey() != normalIcon);

    // Put back as Office had it: the program's own icon again.
    f.changeBehindTheBack(
        [](SimAdapter& a) { a.ipAddress = QStringList{QStringLiteral("10.0.0.2")}; });
    f.changeBehindTheBack([](SimAdapter& a) {
        a.dnsServerSearchOrder =
            QStringList{QStringLiteral("10.0.0.53"), QStringLiteral("10.0.0.54")};
    });
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nOffice on eth0"), kFollowMs);
    QCOMPARE(f.form->trayIcon()->icon().cacheKey(), normalIcon);
}

void TrayLiveStateTest::tooltipSpeaksTheLanguageInForce()
{
    QByteArray settings = kSettings;
    settings.replace("Language=en", "Language=de");
    TrayFixture f(settings);
    f.form->ShowForStartMode(quillon::StartMode::Hidden);
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nOffice an eth0"), kFollowMs);
    f.form->ApplyLanguage(1000);
    QCOMPARE(f.tip(), QStringLiteral("Quillon\nOffice on eth0"));
}

// A profile that ticks only the PC name, the workgroup and the DNS domain is in effect once the
// machine has them; the tip starts its second line with the profile, no blank before it.
void TrayLiveStateTest::identityOnlyProfileMatches()
{
    QByteArray settings = kSettings;
    settings.replace("LastActive=1", "LastActive=3");
    settings += "[3]\nname=Names\nDeviceID=0\nchkIP=0\nchkDNS=0\nchkComputername=1\n"
                "Computername=lab-pc\nchkWorkgroup=1\nWorkgroup=OFFICE\nchkDNSDomain=1\n"
                "DNSDomain=lab.example\n";
    TrayFixture f(settings);
    SimState s = quillon::LoadSimState(f.statePath);
    s.hostName = QStringLiteral("lab-pc.lab.example");
    s.workgroup = QStringLiteral("OFFICE");
    s.adapters[0].dnsDomain = QStringLiteral("lab.example");
    quillon::SaveSimState(f.statePath, s);
    f.form->ShowForStartMode(quillon::StartMode::Hidden);
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nNames on eth0"), kFollowMs);

    // Another domain: Names no longer holds, Office (addresses and DNS as they are) still does.
    f.changeBehindTheBack([](SimAdapter& a) { a.dnsDomain = QStringLiteral("home.example"); });
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nOffice on eth0"), kFollowMs);
}

void TrayLiveStateTest::unreadableAdaptersClaimNothing()
{
    TrayFixture f;
    const qint64 normalIcon = f.form->trayIcon()->icon().cacheKey();
    f.form->ShowForStartMode(quillon::StartMode::Hidden);
    f.changeBehindTheBack(
        [](SimAdapter& a) { a.ipAddress = QStringList{QStringLiteral("10.9.9.9")}; });
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nno profile matches"), kFollowMs);

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("tray cannot tell which profile")));
    SimState s = quillon::LoadSimState(f.statePath);
    s.connectFails = true;
    quillon::SaveSimState(f.statePath, s);
    QTRY_COMPARE_WITH_TIMEOUT(f.tip(), QStringLiteral("Quillon\nOffice"), kFollowMs);
    QCOMPARE(f.form->trayIcon()->icon().cacheKey(), normalIcon);
}

void TrayLiveStateTest::nothingIsWatchedWithoutTheIcon()
{
    // A command-line activation shows no icon and needs no watch of the links.
    TrayFixture f;
    f.form->ShowForStartMode(quillon::StartMode::Activate);
    QTest::qWait(500);
    QCOMPARE(f.tip(), QStringLiteral("Quillon\nOffice"));
}

QTEST_MAIN(TrayLiveStateTest)
#include "TrayLiveStateTest.moc"
