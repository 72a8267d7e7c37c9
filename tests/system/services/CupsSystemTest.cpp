// Printers through libcups against a private cupsd on a socket in a temporary folder, with a
// private HOME so that the user's default goes to a file of the test.
#include "platform/linux/printers/CupsPrinters.h"

#include "PrivateCupsd.h"
#include "SystemCommand.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

using quillon::CupsPrinters;
using quillon::PrinterInfo;
using quillon::test::PrivateCupsd;

namespace {

// Each test gets a scheduler of its own, since gtest builds a new fixture per test; destroying
// cups_ stops it. Both queues print to /dev/null and Beta is the server's default, which the tests
// rely on as their starting point.
class CupsSystem : public testing::Test {
protected:
    void SetUp() override
    {
        // Checked before PrivateCupsd is built, because its constructor already starts cupsd and
        // redirects the environment of this process. A skip here also keeps the test body from
        // running.
        if (::geteuid() != 0)
            GTEST_SKIP() << "cupsd needs root to run jobs as lp";
        cups_ = std::make_unique<PrivateCupsd>();
        ASSERT_TRUE(cups_->running()) << cups_->diagnostics();
        // lpadmin reaches the private server only because PrivateCupsd has set CUPS_SERVER by now.
        // Beta is created before Alpha, so the listing test can tell name order from creation
        // order.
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
    // lpstat is a separate process, so it can only see a default that was really saved, not one
    // remembered inside the CupsPrinters object.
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
    // An instance is listed as queue/instance, right after its queue and before Beta.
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
    // The missing file shows that a refused name is turned down before anything is saved for the
    // user.
    EXPECT_FALSE(QFileInfo::exists(cups_->path("home/.cups/lpoptions")));
}

// Needs no root, as no scheduler is started: the socket path names a file that does not exist.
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
