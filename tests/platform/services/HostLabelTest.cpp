#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "validation/Names.h"

#include <gtest/gtest.h>

using quillon::IsValidHostLabel;
using quillon::LinuxMachineIdentity;

TEST(HostLabel, AcceptsOnlyOneHostNameLabel)
{
    const QString longest(63, u'a');
    for (const QString& good :
         {QStringLiteral("pc1"), QStringLiteral("Office-PC"), QStringLiteral("7"), longest})
        EXPECT_TRUE(IsValidHostLabel(good)) << good.toStdString();

    const QString refused[] = {QString(),
                               longest + u'a',
                               QStringLiteral("-pc"),
                               QStringLiteral("pc-"),
                               QStringLiteral("pc.example"),
                               QStringLiteral("pc 1"),
                               QStringLiteral("pc_1"),
                               QStringLiteral("büro"),
                               QStringLiteral("pc\n"),
                               QStringLiteral("pc;reboot")};
    for (const QString& bad : refused)
        EXPECT_FALSE(IsValidHostLabel(bad)) << bad.toStdString();
}

TEST(HostLabel, InvalidNameChangesNothing)
{
    // Refused before anything is asked of the system, so this is safe to run anywhere.
    LinuxMachineIdentity identity("/nonexistent/hostname", "/nonexistent/smb.conf");
    // Compared with itself later, since the name depends on the machine running the test.
    const QString before = identity.ComputerName();
    EXPECT_FALSE(identity.SetComputerName(QStringLiteral("bad name")));
    EXPECT_EQ(identity.ComputerName(), before);
}
