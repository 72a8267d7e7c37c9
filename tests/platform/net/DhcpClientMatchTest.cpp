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

TEST(DhcpClientProcess, TellsTheDhcpv6ClientFromTheIpv4One)
{
    struct Case {
        QStringList arguments;
        DhcpFamily family;
    };
    const Case cases[] = {
        {{"/sbin/dhclient", "-6", "-d", "-pf", "/run/dhclient.eth0.pid", "eth0"}, DhcpFamily::Ipv6},
        {{"dhclient", "-6", "-S", "eth0"}, DhcpFamily::Ipv6},
        {{"/usr/sbin/dhcpcd", "-6", "eth0"}, DhcpFamily::Ipv6},
        {{"/sbin/dhclient", "-4", "-d", "eth0"}, DhcpFamily::Ipv4},
        {{"dhclient", "eth0"}, DhcpFamily::Ipv4},
        {{"dhclient", "-lf", "/run/-6", "eth0"}, DhcpFamily::Ipv4},
        {{"udhcpc", "-i", "eth0"}, DhcpFamily::Ipv4},
    };
    for (const Case& c : cases)
        EXPECT_EQ((DhcpClientProcess{1, c.arguments}.family()), c.family)
            << c.arguments.join(' ').toStdString();
}

} // namespace
} // namespace quillon
