// Printers through libcups against a private cupsd on a socket in a temporary folder, with a
// private HOME so that the user's default goes to a file of the test.
#include "platform/linux/CupsPrinters.h"

#include "SystemCommand.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using quillon::CupsPrinters;
using quillon::PrinterInfo;

namespace {

class PrivateCupsd {
public:
    PrivateCupsd()
    {
        for (const char* folder :
             {"root", "spool", "cache", "state", "tmp", "log", "home", "client"})
            QDir().mkpath(path(folder));
        // cupsd runs jobs as lp, which must be able to reach its folders.
        QFile::setPermissions(folder_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther);
        write("cupsd.conf",
              "Listen " + socket().toUtf8()
                  + "\nLogLevel warn\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n")
                  .arg(folder_.path())
                  .toUtf8());
        // A crashing test must not leave its scheduler running.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start(QStringLiteral("cupsd"),
                      {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        daemon_.waitForStarted();
        for (int i = 0; i < 600 && !QFileInfo::exists(socket());
             ++i) // up to 30 s on a loaded machine
            QThread::msleep(50);

        // The client side: this process and every command it runs use the private server.
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        qputenv("CUPS_SERVERROOT", path("client").toLocal8Bit());
        qputenv("HOME", path("home").toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }

    ~PrivateCupsd()
    {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    bool running() const
    {
        return daemon_.state() == QProcess::Running && QFileInfo::exists(socket());
    }
    // What cupsd said, for a failure message.
    std::string diagnostics()
    {
        QFile log(path("log/error_log"));
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        return (daemon_.readAllStandardError() + logged).toStdString();
    }
    QString socket() const { return path("cups.sock"); }
    QString path(const QString& name) const { return folder_.filePath(name); }

private:
    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }

    QTemporaryDir folder_;
    QProcess daemon_;
};

class CupsSystem : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "cupsd needs root to run jobs as lp";
        cups_ = std::make_unique<PrivateCupsd>();
        ASSERT_TRUE(cups_->running()) << cups_->diagnostics();
        for (const char* queue : {"Beta", "Alpha"})
            ASSERT_EQ(runCommand({"lpadmin", "-p", queue, "-E", "-v", "file:///dev/null"}).exitCode,
                      0);
        ASSERT_EQ(runCommand({"lpadmin", "-d", "Beta"}).exitCode, 0);
    }

    std::unique_ptr<PrivateCupsd> cups_;
};

TEST_F(CupsSystem, ListsTheQueuesWithDriverAndPort)
{
    const QList<PrinterInfo> printers = CupsPrinters().InstalledPrinters();
    ASSERT_EQ(printers.size(), 2);
    EXPECT_EQ(printers[0].name, "Alpha");
    EXPECT_EQ(printers[1].name, "Beta");
    EXPECT_EQ(printers[0].device, "Alpha");
    EXPECT_EQ(printers[0].driver, "Local Raw Printer");
    EXPECT_EQ(printers[0].port, "file:///dev/null");
}

TEST_F(CupsSystem, MakeDefaultIsWhatLpstatSees)
{
    CupsPrinters printers;
    EXPECT_EQ(printers.DefaultPrinter(), "Beta");

    ASSERT_TRUE(printers.MakeDefault({"Alpha", "Alpha", "", ""}));

    EXPECT_EQ(printers.DefaultPrinter(), "Alpha");
    EXPECT_EQ(runCommand({"lpstat", "-d"}).output, "system default destination: Alpha\n");
    EXPECT_TRUE(QFileInfo::exists(cups_->path("home/.cups/lpoptions")));
}

TEST_F(CupsSystem, UserInstancesAreListedAndCanBeTheDefault)
{
    ASSERT_EQ(runCommand({"lpoptions", "-p", "Alpha/draft", "-o", "number-up=2"}).exitCode, 0);
    CupsPrinters printers;
    QStringList names;
    for (const PrinterInfo& printer : printers.InstalledPrinters())
        names.append(printer.name);
    EXPECT_EQ(names, QStringList({"Alpha", "Alpha/draft", "Beta"}));

    ASSERT_TRUE(printers.MakeDefault({"Alpha/draft", "Alpha/draft", "", ""}));
    EXPECT_EQ(printers.DefaultPrinter(), "Alpha/draft");
    EXPECT_EQ(runCommand({"lpstat", "-d"}).output, "system default destination: Alpha/draft\n");
}

TEST_F(CupsSystem, UnknownOrDifferentlyCasedNameChangesNothing)
{
    CupsPrinters printers;
    EXPECT_FALSE(printers.MakeDefault({"alpha", "alpha", "", ""}));
    EXPECT_FALSE(printers.MakeDefault({"Gamma", "Gamma", "", ""}));
    EXPECT_EQ(printers.DefaultPrinter(), "Beta");
    EXPECT_FALSE(QFileInfo::exists(cups_->path("home/.cups/lpoptions")));
}

TEST(CupsNoServer, NoPrintersAndNoDefault)
{
    QTemporaryDir folder;
    qputenv("CUPS_SERVER", folder.filePath("no-such.sock").toLocal8Bit());
    qputenv("HOME", folder.path().toLocal8Bit());
    CupsPrinters printers;
    EXPECT_TRUE(printers.InstalledPrinters().isEmpty());
    EXPECT_EQ(printers.DefaultPrinter(), "");
    EXPECT_FALSE(printers.MakeDefault({"Alpha", "Alpha", "", ""}));
}

} // namespace
