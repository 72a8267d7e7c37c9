/*
 * Checks how a DHCP client process is matched to an interface and an IP version from its command
 * line, and how name servers are read from lease files. Two tables feed argument lists to
 * DhcpClientProcess; the process id 1 in them is only a filler. The last test asks one DhcpClients
 * object before and after lease files appear in a temporary folder, so its answers must follow the
 * files.
 */
#include "platform/linux/system/DhcpClients.h"

#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(DhcpClientProcess, RecognisesTheInterfaceInEachClientsSpelling)
{
    struct Case {
        QStringList arguments;
        bool managesEth0;
    };
    // The name must be a whole argument or the whole value of an option: "-ieth0" matches,
    // "--interface=eth00" doesn't. A file path containing eth0 doesn't count either, and a lone
    // "eth0" is the program's name, not an argument.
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
    // Only a separate "-6" argument selects IPv6. "/run/-6" is a path that merely ends in it, and
    // a command line without either flag counts as IPv4.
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

// The newest lease's servers, as dhclient -6 writes its lease file; the IPv4 lease is another's.
TEST(DhcpClients, ReadsTheNameServersOfTheNewestDhcpv6Lease)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(runtime.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const DhcpClients clients(runtime.path());
    EXPECT_TRUE(clients.ipv6LeaseNameServers("eth0").isEmpty()) << "no lease yet";
    write("dhclient-eth0.leases", "lease {\n  option domain-name-servers 10.0.0.53;\n}\n");
    write("dhclient6-eth0.leases",
          "default-duid \"\\000\\001\";\n"
          "lease6 {\n  interface \"eth0\";\n  ia-na 2b:2d:1c:5d {\n"
          "    iaaddr fd77::14f {\n      max-life 3600;\n    }\n  }\n"
          "  option dhcp6.name-servers fd77::53;\n}\n"
          "lease6 {\n  interface \"eth0\";\n"
          "  option dhcp6.name-servers FD77::0:54, fd77::55,fe80::1%eth0;\n}\n");
    // The second lease block wins, so fd77::53 from the first is gone. FD77::0:54 comes back in
    // its short lower-case form fd77::54, the blanks around commas don't matter, and the scoped
    // fe80::1%eth0 is left out.
    EXPECT_EQ(clients.ipv6LeaseNameServers("eth0"), (QStringList{"fd77::54", "fd77::55"}));
    EXPECT_EQ(clients.leaseNameServers("eth0"), QStringList{"10.0.0.53"});
    EXPECT_TRUE(clients.ipv6LeaseNameServers("eth1").isEmpty());
}

} // namespace
} // namespace quillon
