// libcups is opened on first use; a machine without it (or with something else under its name)
// has no printers, and nothing crashes.
#include "platform/linux/printers/CupsLibrary.h"
#include "platform/linux/printers/CupsPrinters.h"

#include <gtest/gtest.h>

using quillon::CupsLibrary;
using quillon::CupsPrinters;

namespace {

void ExpectNoPrinters(const CupsLibrary& library)
{
    EXPECT_FALSE(library.IsLoaded());
    CupsPrinters printers(library);
    EXPECT_TRUE(printers.InstalledPrinters().isEmpty());
    EXPECT_TRUE(printers.DefaultPrinter().isEmpty());
    EXPECT_FALSE(printers.MakeDefault({QStringLiteral("any"), {}, {}, {}}));
}

TEST(CupsLibrary, AMissingLibraryMeansNoPrinters)
{
    ExpectNoPrinters(CupsLibrary(QStringLiteral("quillon-no-such-library"), 2));
}

TEST(CupsLibrary, ALibraryWithoutTheCupsFunctionsMeansNoPrinters)
{
    ExpectNoPrinters(CupsLibrary(QStringLiteral("z"), 1));
}

TEST(CupsLibrary, TheSystemLibraryHasEveryFunction)
{
    EXPECT_TRUE(CupsLibrary::System().IsLoaded());
}

} // namespace
