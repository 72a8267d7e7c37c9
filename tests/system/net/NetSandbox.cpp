/*
 * Gives a test its own network by running it twice. The outer run starts this binary again under
 * `unshare` with a filter for the one test and a marker in the environment, then turns the child's
 * exit status and JSON report into its own pass, failure or skip. The inner run sees the marker,
 * builds the private mounts and links, and runs the real test body. The mounts must come before
 * the links and the test, since both the tools and the code under test look at /etc, /run and
 * /sys.
 */
#include "NetSandbox.h"

#include "platform/linux/system/DhcpClients.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace quillon::test {

namespace {

// Set by the outer run and read by inside(). Without it the inner run would take itself for the
// outer one and start yet another copy.
const char* const kInsideVariable = "QUILLON_NET_SANDBOX";

void Mount(const QStringList& arguments)
{
    Tool(QStringList{QStringLiteral("mount")} + arguments);
}

// Whether the one test of the inner run's JSON report was skipped.
bool InnerRunSkipped(const QString& report)
{
    QFile file(report);
    // Without a readable report the run counts as not skipped, and the verdict rests on the exit
    // status alone.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray suites = QJsonDocument::fromJson(file.readAll())[u"testsuites"].toArray();
    for (const QJsonValue& suite : suites) {
        for (const QJsonValue& test : suite[u"testsuite"].toArray()) {
            if (test[u"result"].toString() == QLatin1String("SKIPPED"))
                return true;
        }
    }
    return false;
}

} // namespace

// `argv` must not be empty, as its first entry is the program. A program that can't start or runs
// past 30 seconds gives an empty string; one that exits with an error still returns what it
// printed. Both failures are non-fatal, so the caller goes on.
QString Tool(const QStringList& argv)
{
    QProcess process;
    // Warnings on standard error must stay out of the returned text, which callers parse as JSON.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(argv.first(), argv.mid(1));
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "did not finish: " << argv.join(' ').toStdString();
        return {};
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << argv.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    return output;
}

bool PrivateNetwork::inside()
{
    return qEnvironmentVariable(kInsideVariable) == QLatin1String("1");
}

void RunCurrentTestUnder(const QStringList& wrapper, const char* variable)
{
    // This is null when no test is running, so the function must be called from within a test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The inner run's report says whether it skipped, which its exit status does not.
    QTemporaryDir reportFolder;
    ASSERT_TRUE(reportFolder.isValid());
    const QString report = reportFolder.filePath(QStringLiteral("inside.json"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(
        wrapper.first(),
        wrapper.mid(1)
            + QStringList{
                QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name()),
                QStringLiteral("--gtest_output=json:") + report});
    // The limit is 300000 ms, or five minutes. A failed assertion returns from here, and the
    // QProcess destructor then kills the child.
    ASSERT_TRUE(child.waitForFinished(300000)) << "the run of the test inside did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the test failed inside (output above)";
    if (InnerRunSkipped(report))
        GTEST_SKIP() << "skipped inside (reason above)";
}

void PrivateNetwork::runCurrentTestInside()
{
    // `-r` maps the user to root in the new user namespace, which is what allows the mounts and
    // links below without being root on the host.
    RunCurrentTestUnder({QStringLiteral("unshare"), QStringLiteral("-rmnu")}, kInsideVariable);
}

PrivateNetwork::PrivateNetwork()
{
    EXPECT_TRUE(etcLayers_.isValid());
    // An overlay mount needs both folders to exist already and to be on one file system. Changes
    // to /etc land in "upper", so the host's files stay as they are.
    QDir().mkpath(etcLayers_.filePath(QStringLiteral("upper")));
    QDir().mkpath(etcLayers_.filePath(QStringLiteral("work")));
    Mount({QStringLiteral("-t"), QStringLiteral("overlay"), QStringLiteral("overlay"),
           QStringLiteral("-o"),
           QStringLiteral("lowerdir=/etc,upperdir=%1,workdir=%2")
               .arg(etcLayers_.filePath(QStringLiteral("upper")),
                    etcLayers_.filePath(QStringLiteral("work"))),
           QStringLiteral("/etc")});
    // A private /run hides the host's system bus, so DNS goes to our resolv.conf and the host
    // name to the kernel, and keeps the DHCP clients' state apart; /sys must show this
    // namespace's links.
    Mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"),
           QStringLiteral("/run")});
    Mount({QStringLiteral("-t"), QStringLiteral("sysfs"), QStringLiteral("sysfs"),
           QStringLiteral("/sys")});
    Tool({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
          QStringLiteral("up")});
    for (const QString& pair : {QStringLiteral("0"), QStringLiteral("1")}) {
        Tool({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("add"),
              QStringLiteral("qa") + pair, QStringLiteral("type"), QStringLiteral("veth"),
              QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("qb") + pair});
        // A veth end has carrier only while its peer is up too, so both ends are raised.
        for (const QString& end : {QStringLiteral("qa"), QStringLiteral("qb")})
            Tool({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), end + pair,
                  QStringLiteral("up")});
    }
}

PrivateNetwork::~PrivateNetwork()
{
    const DhcpClients clients(QStringLiteral("/run/quillon"));
    for (const QString& link : {QStringLiteral("qa0"), QStringLiteral("qa1")}) {
        clients.stop(link);
        clients.stopIpv6(link);
    }
}

void NetSandbox::SetUp()
{
    // Outside, network_ stays null. A skip or fatal failure recorded here keeps the body from
    // running; after a pass the body does run, and has to return by itself when inside() is false.
    if (!PrivateNetwork::inside()) {
        PrivateNetwork::runCurrentTestInside();
        return;
    }
    network_ = std::make_unique<PrivateNetwork>();
}

void NetSandbox::TearDown()
{
    network_.reset();
}

void NetSandbox::writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // The assertion leaves only this helper; the calling test carries on after the failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
}

// A missing file and an empty one look the same to the caller.
QString NetSandbox::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace quillon::test
