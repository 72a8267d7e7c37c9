// The link's DNS servers in the real systemd-resolved, set through the backend and read back
// through it and through `resolvectl` (resolved's own client): each family's servers stay when
// the other family's are set, and automatic IPv4 DNS keeps the IPv6 servers.
#include "platform/linux/dns/ResolvedDns.h"
#include "platform/linux/system/SystemBus.h"

#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <net/if.h>

namespace quillon {
namespace {

LinkName TheLink()
{
    const QString name = qEnvironmentVariable("QUILLON_RESOLVED_LINK");
    return {static_cast<int>(::if_nametoindex(name.toLocal8Bit().constData())), name};
}

// resolvectl's list for the link, "10.0.0.53 2001:db8::53".
QString ResolvectlServers(const LinkName& link)
{
    QProcess resolvectl;
    resolvectl.start(QStringLiteral("resolvectl"), {QStringLiteral("dns"), link.name});
    resolvectl.waitForFinished();
    return QString::fromUtf8(resolvectl.readAllStandardOutput()).section(u':', 1).simplified();
}

class ResolvedServers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(link_.index, 0) << "no link " << link_.name.toStdString();
        const auto bus = SystemBusWith(QStringLiteral("org.freedesktop.resolve1"));
        ASSERT_TRUE(bus) << "resolved is not on the bus";
        dns_ = std::make_unique<ResolvedDns>(*bus);
        // resolved learns of the link from the kernel a moment after it appears.
        for (int i = 0; i < 50 && dns_->setServers(link_, {}) != rc::Done; ++i)
            QThread::msleep(100);
        ASSERT_EQ(dns_->setServers(link_, {}), rc::Done);
        ASSERT_EQ(dns_->setIpv6Servers(link_, {}), rc::Done);
    }

    LinkName link_ = TheLink();
    std::unique_ptr<ResolvedDns> dns_;
};

TEST_F(ResolvedServers, EachFamilyStaysWhenTheOtherIsSet)
{
    ASSERT_EQ(dns_->setServers(link_, {"10.0.0.53", "10.0.0.54"}), rc::Done);
    ASSERT_EQ(dns_->setIpv6Servers(link_, {"2001:db8::53"}), rc::Done);
    EXPECT_EQ(ResolvectlServers(link_), "10.0.0.53 10.0.0.54 2001:db8::53");
    ASSERT_EQ(dns_->setServers(link_, {"9.9.9.9"}), rc::Done);
    EXPECT_EQ(ResolvectlServers(link_), "9.9.9.9 2001:db8::53");
    EXPECT_EQ(dns_->servers(link_), QStringList{"9.9.9.9"}) << "IPv4 servers only";
    EXPECT_EQ(dns_->ipv6Servers(link_), QStringList{"2001:db8::53"});

    ASSERT_EQ(dns_->setIpv6Servers(link_, {"fd00::53", "2001:db8::1:0:0:53"}), rc::Done);
    EXPECT_EQ(ResolvectlServers(link_), "9.9.9.9 fd00::53 2001:db8::1:0:0:53");
    ASSERT_EQ(dns_->setIpv6Servers(link_, {}), rc::Done);
    EXPECT_EQ(ResolvectlServers(link_), "9.9.9.9");
    EXPECT_TRUE(dns_->ipv6Servers(link_).isEmpty());
}

TEST_F(ResolvedServers, AutomaticIpv4DnsKeepsTheIpv6Servers)
{
    ASSERT_EQ(dns_->setServers(link_, {"10.0.0.53"}), rc::Done);
    ASSERT_EQ(dns_->setIpv6Servers(link_, {"2001:db8::53"}), rc::Done);
    ASSERT_EQ(dns_->useAutomaticServers(link_), rc::Done);
    EXPECT_EQ(ResolvectlServers(link_), "2001:db8::53");
    EXPECT_EQ(dns_->servers(link_), std::nullopt);
}

} // namespace
} // namespace quillon

// The bus connection wants an application object.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
