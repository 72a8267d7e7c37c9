#include "NetSandbox.h"

#include "platform/linux/LinuxPlatform.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace quillon::test {
namespace {

const QByteArray kSettings = "[Settings]\nDevices=1\nLastActive=1\nLanguage=en\n"
                             "[Device0]\nSettingID={qa0}\n"
                             "[1]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
                             "IPList=10.77.0.2:255.255.255.0|\nGatewayList=10.77.0.1|\n"
                             "chkDNS=1\nDNSradio=1\nDNSList=10.77.0.53|\n";

const QString kOffice = QStringLiteral("Quillon\nOffice on qa0");
const QString kNone = QStringLiteral("Quillon\nno profile matches");

// qa0 as Office has it, and the main window over the real backend, started in the tray.
class TrayLiveSystem : public NetSandbox {
protected:
    void StartAsOffice()
    {
        const QString settings = folder_.filePath(QStringLiteral("settings.ini"));
        writeFile(settings, kSettings);
        qputenv("QUILLON_SETTINGS", settings.toUtf8());
        writeFile(QStringLiteral("/etc/resolv.conf"), "nameserver 10.77.0.53\n");
        Tool({"ip", "addr", "add", "10.77.0.2/24", "dev", "qa0"});
        Tool({"ip", "route", "add", "default", "via", "10.77.0.1", "dev", "qa0"});
        window_ = std::make_unique<MainWindow>(platform_);
        window_->ShowForStartMode(StartMode::Hidden);
        ASSERT_TRUE(ToolTipWithin(kOffice, 3000)) << ToolTip();
    }

    // Whether the tool tip reads `expected` within the bound, the event loop running meanwhile.
    bool ToolTipWithin(const QString& expected, int boundMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (ToolTipText() != expected && clock.elapsed() < boundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return ToolTipText() == expected;
    }

    QString ToolTipText() const { return window_->trayIcon()->toolTip(); }
    std::string ToolTip() const { return ToolTipText().toStdString(); }

private:
    QTemporaryDir folder_;
    LinuxPlatform platform_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(TrayLiveSystem, ToolTipFollowsIpAddrWithinASecond)
{
    QUILLON_IN_SANDBOX();
    StartAsOffice();

    // Another program moves the link to an address of its own, and back.
    Tool({"ip", "addr", "flush", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.77.0.3/24", "dev", "qa0"});
    EXPECT_TRUE(ToolTipWithin(kNone, 1000)) << ToolTip();

    Tool({"ip", "addr", "flush", "dev", "qa0"});
    Tool({"ip", "addr", "add", "10.77.0.2/24", "dev", "qa0"});
    Tool({"ip", "route", "add", "default", "via", "10.77.0.1", "dev", "qa0"});
    EXPECT_TRUE(ToolTipWithin(kOffice, 1000)) << ToolTip();
}

TEST_F(TrayLiveSystem, ToolTipFollowsTheNameServersOfResolvConf)
{
    QUILLON_IN_SANDBOX();
    StartAsOffice();
    // No netlink event tells of this.
    writeFile(QStringLiteral("/etc/resolv.conf"), "nameserver 10.77.0.99\n");
    EXPECT_TRUE(ToolTipWithin(kNone, 1000)) << ToolTip();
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
