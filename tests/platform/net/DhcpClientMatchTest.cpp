#include "platform/linux/system/DhcpClients.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(DhcpClientProcess, RecognisesTheInterfaceInEachClientsSpelling)
{
    struct Case {
        QStringList arguments;
        bool managesEth0;
    };
    const Case cases[] = {
        {{"/sbin/dhclient", "-4", "-pf", "/run/dhclient.eth0.pid", "eth0"}, true},
        {{"dhclient", "eth1"}, false},
        {{"/usr/sbin/dhcpcd", "-4", "-B", "eth0"}, true},
        {{"udhcpc", "-f", "-i", "eth0"}, true},
        {{"udhcpc", "-ieth0"}, true},
        {{"udhcpc", "--interface=eth0"}, true},
        {{"udhcpc", "--interface=eth00"}, false},
        {{"dhclient", "-lf", "/var/lib/dhcp/eth0.leases", "eth01"}, false},
        {{"eth0"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((DhcpClientProcess{1, c.arguments}.manages(QStringLiteral("eth0"))),
                  c.managesEth0)
            << c.arguments.join(' ').toStdString();
}

} // namespace
} // namespace quillon
