/*
 * Writes proxy settings through the GSettings and KIO back ends and checks the result from
 * outside: with the gsettings tool, with dbus-monitor and by reading the KIO configuration file.
 * Both tests write the same OfficeProxy() value and also read it back through the back end, so a
 * writer and reader that disagree show up as well. They change the settings of the session they
 * run in and need both command line tools. main() creates the application object before any test
 * runs.
 */
#include "platform/desktop/GSettingsProxy.h"
#include "platform/desktop/KioProxy.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillon {

// Failures show the proxy, not its bytes.
void PrintTo(const ProxySettings& proxy, std::ostream* out)
{
    const auto server = [](const ProxyServer& s) {
        return (s.host + QLatin1Char(':') + QString::number(s.port)).toStdString();
    };
    *out << "mode " << static_cast<int>(proxy.mode) << " http " << server(proxy.http) << " https "
         << server(proxy.https) << " ftp " << server(proxy.ftp) << " socks " << server(proxy.socks)
         << " same " << proxy.sameForAll << " direct "
         << proxy.directHosts.join(QLatin1Char(',')).toStdString() << " script "
         << proxy.autoConfigUrl.toStdString();
}

namespace {

// Asks a separate process, so the answer comes from the stored settings and not from state held in
// this one. The tool prints strings in single quotes and ends with a newline, which trimmed()
// removes. If the tool can't be started, the expectation fails and the result is empty.
QString Gsettings(const QString& schema, const QString& key)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    EXPECT_TRUE(process.waitForFinished(10000));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The ftp server is left at its default, which lets the test check that an unset server is stored
// with an empty host. The socks host carries its IPv6 brackets.
ProxySettings OfficeProxy()
{
    ProxySettings proxy;
    proxy.mode = ProxyMode::Manual;
    proxy.http = {QStringLiteral("proxy.office.example"), 3128};
    proxy.https = {QStringLiteral("10.1.2.3"), 8443};
    proxy.socks = {QStringLiteral("[fd00::1]"), 1080};
    proxy.directHosts = {QStringLiteral("localhost"), QStringLiteral("*.office.example")};
    return proxy;
}

TEST(GSettingsProxy, WrittenWhereOtherProgramsReadItAndPutBack)
{
    ASSERT_TRUE(gsettings_proxy::Available()) << "gsettings-desktop-schemas is not installed";
    // Taken before the first write so the session's own settings can be put back. From here on the
    // test uses EXPECT only: an ASSERT would return early and skip the restoring write at the end.
    const ProxySettings before = gsettings_proxy::Read();
    gsettings_proxy::Write(OfficeProxy());

    const QString proxy = QStringLiteral("org.gnome.system.proxy");
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("mode")), QStringLiteral("'manual'"));
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("ignore-hosts")),
              QStringLiteral("['localhost', '*.office.example']"));
    EXPECT_EQ(Gsettings(proxy + QStringLiteral(".http"), QStringLiteral("host")),
              QStringLiteral("'proxy.office.example'"));
    EXPECT_EQ(Gsettings(proxy + QStringLiteral(".http"), QStringLiteral("port")),
              QStringLiteral("3128"));
    EXPECT_EQ(Gsettings(proxy + QStringLiteral(".https"), QStringLiteral("host")),
              QStringLiteral("'10.1.2.3'"));
    EXPECT_EQ(Gsettings(proxy + QStringLiteral(".ftp"), QStringLiteral("host")),
              QStringLiteral("''"));
    EXPECT_EQ(gsettings_proxy::Read(), OfficeProxy());

    // Written over the manual settings, so the host list stored a moment ago has to be emptied,
    // not just left behind.
    ProxySettings automatic;
    automatic.mode = ProxyMode::Automatic;
    automatic.autoConfigUrl = QStringLiteral("http://wpad.office.example/proxy.pac");
    gsettings_proxy::Write(automatic);
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("mode")), QStringLiteral("'auto'"));
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("autoconfig-url")),
              QStringLiteral("'http://wpad.office.example/proxy.pac'"));
    // An empty list of direct hosts is stored empty, not as the desktop's default.
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("ignore-hosts")), QStringLiteral("@as []"));

    gsettings_proxy::Write(before);
    EXPECT_EQ(gsettings_proxy::Read(), before);
    // Holds only when the session had its proxy switched off before the test, since the value put
    // back is whatever was found.
    EXPECT_EQ(Gsettings(proxy, QStringLiteral("mode")), QStringLiteral("'none'"));
}

TEST(KioProxy, KioslavercKeepsItsOtherKeysAndRunningProgramsAreTold)
{
    // Opening with WriteOnly truncates the file, so the test starts from exactly these two groups.
    // The folder must exist already, because QFile doesn't create it.
    QFile file(kio_proxy::ConfigPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Cache Settings]\nMaxCacheSize=5120\n\n[Proxy Settings]\nProxyType=0\n"
               "ReversedException=false\n");
    file.close();

    // The monitor has to listen before the write: D-Bus doesn't repeat a signal for a listener
    // that comes later.
    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"), QStringLiteral("interface='org.kde.KIO.Scheduler'")});
    ASSERT_TRUE(monitor.waitForStarted());
    // dbus-monitor prints its own name's signal once it listens.
    ASSERT_TRUE(monitor.waitForReadyRead(10000));

    kio_proxy::Write(OfficeProxy());

    // The output may arrive in pieces, so they are gathered until the signal's name appears. Ten
    // seconds without new output end the loop, and the check below then fails and prints what was
    // seen.
    QByteArray seen;
    while (!seen.contains("reparseSlaveConfiguration") && monitor.waitForReadyRead(10000))
        seen += monitor.readAll();
    // dbus-monitor doesn't end by itself.
    monitor.kill();
    monitor.waitForFinished();
    EXPECT_TRUE(seen.contains("member=reparseSlaveConfiguration")) << seen.constData();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.startsWith(QStringLiteral("[Cache Settings]\nMaxCacheSize=5120\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("ReversedException=false\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("ProxyType=1\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("httpProxy=http://proxy.office.example 3128\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("socksProxy=socks://[fd00::1] 1080\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("NoProxyFor=localhost,*.office.example\n")));
    EXPECT_EQ(kio_proxy::Read(), OfficeProxy());
}

} // namespace
} // namespace quillon

// The session bus needs an application object.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
