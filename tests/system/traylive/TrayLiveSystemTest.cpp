#include "NetSandbox.h"

#include "platform/linux/LinuxPlatform.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>

namespace quillon::test {
namespace {

using TrayLiveSystem = NetSandbox;

const QByteArray kSettings = "[Settings]\nDevices=1\nLastActive=1\nLanguage=en\n"
                             "[Device0]\nSettingID={qa0}\n"
                             "[1]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.77.0.2:255.255.255.0|\nGatewayList=10.77.0.1|\n";

// How long the tool tip took to read `expected`, or -1 when it did not within the bound.
qint64 MillisecondsUntil(const QSystemTrayIcon& icon, const QString& expected, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < boundMs) {
        if (icon.toolTip() == expected)
            return clock.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return icon.toolTip() == expected ? clock.elapsed() : -1;
}

TEST_F(TrayLiveSystem, ToolTipFollowsIpAddrWithinASecond)
{
    QUILLON_IN_SANDBOX();
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("settings.ini"));
    writeFile(settings, kSettings);
    qputenv("QUILLON_SETTINGS", settings.toUtf8());
    Tool({"ip", "addr", "add", "10.77.0.2/24", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.77.0.1", "dev", "qa0"});

    LinuxPlatform platform;
    MainWindow window(platform);
    window.ShowForStartMode(StartMode::Hidden);
    const QSystemTrayIcon& icon = *window.trayIcon();
    const QString office = QStringLiteral("Quillon \n\rOffice on qa0");
    const QString none = QStringLiteral("Quillon \n\rno profile matches");
    ASSERT_GE(MillisecondsUntil(icon, office, 3000), 0) << icon.toolTip().toStdString();

    // Another program moves the link to an address of its own, and back.
    Tool({"ip", "addr", "flush", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.77.0.3/24", "dev", "qa0"});
    EXPECT_GE(MillisecondsUntil(icon, none, 1000), 0) << icon.toolTip().toStdString();

    Tool({"ip", "addr", "flush", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.77.0.2/24", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.77.0.1", "dev", "qa0"});
    EXPECT_GE(MillisecondsUntil(icon, office, 1000), 0) << icon.toolTip().toStdString();
}

} // namespace
} // namespace quillon::test

// Widgets want an application object of their own kind; listing the tests (at build time) has
// no screen either.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
