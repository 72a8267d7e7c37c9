/*
 * Covers the editing of resolv.conf on two levels. The ResolvConfText tests work on a string in
 * memory and compare the whole text after each change, so lines that should stay are checked along
 * with those that change. The ResolvConfFile tests go through ResolvConfDns to a file in a
 * temporary folder and look at what a replacement must preserve: file mode, symbolic link, and the
 * servers to return to when automatic ones are wanted again.
 */
#include "platform/linux/dns/ResolvConfDns.h"
#include "platform/linux/dns/ResolvConfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillon {
namespace {

// Holds both a domain and a search line, and an options line between the IPv4 servers, so the
// tests can show which lines move, merge or stay.
const QString kSample = QStringLiteral("# written by hand\n"
                                       "domain old.example\n"
                                       "nameserver 10.0.0.53\n"
                                       "options edns0\n"
                                       "nameserver 10.0.0.54\n"
                                       "nameserver ::1\n"
                                       "search a.example b.example\n");

TEST(ResolvConfText, ReadsServersAndTheDomainThatWins)
{
    const ResolvConfText text(kSample);
    // The IPv6 server ::1 isn't part of the IPv4 list.
    EXPECT_EQ(text.nameServers(), (QStringList{"10.0.0.53", "10.0.0.54"}));
    EXPECT_EQ(text.dnsDomain(), QStringLiteral("a.example"));
    // The later of a domain and a search line counts. In the sample that is the search line, whose
    // first entry is a.example; here it is the domain line.
    EXPECT_EQ(ResolvConfText(QStringLiteral("search x\ndomain y\n")).dnsDomain(),
              QStringLiteral("y"));
    EXPECT_TRUE(ResolvConfText(QString()).nameServers().isEmpty());
}

TEST(ResolvConfText, ServersReplaceTheirFamilysNameserverLinesInPlace)
{
    ResolvConfText text(kSample);
    // The new servers go where the first old one stood, and the old line after the options
    // disappears. The ::1 line moves up behind them, so all servers end in one block.
    text.setNameServers({"9.9.9.9", "1.1.1.1"});
    EXPECT_EQ(text.text(),
              QStringLiteral("# written by hand\n"
                             "domain old.example\n"
                             "nameserver 9.9.9.9\n"
                             "nameserver 1.1.1.1\n"
                             "nameserver ::1\n"
                             "options edns0\n"
                             "search a.example b.example\n"));
    text.setNameServers({});
    EXPECT_EQ(text.nameServers(), QStringList());
    // A resolver on the machine itself stays, though no profile can name it.
    EXPECT_TRUE(text.ipv6NameServers().isEmpty());
    EXPECT_TRUE(text.text().contains(QStringLiteral("nameserver ::1\n")));
    EXPECT_TRUE(text.text().contains(QStringLiteral("options edns0\n")));
}

// IPv6 servers stand after the IPv4 ones; each family's list is set without the other's
// changing, a scoped server (which no profile names) stays until the IPv6 list is set.
TEST(ResolvConfText, Ipv6ServersStandBesideTheIpv4Ones)
{
    // Four kinds of line: a scoped address, an IPv4 one, an IPv6 one in unusual spelling and one
    // that is no address. The getters report just the second and third, the latter as
    // 2001:db8::53.
    ResolvConfText text(QStringLiteral("nameserver fe80::1%eth0\nnameserver 10.0.0.53\n"
                                       "nameserver 2001:DB8:0::53\nnameserver junk\n"));
    EXPECT_EQ(text.nameServers(), QStringList{"10.0.0.53"});
    EXPECT_EQ(text.ipv6NameServers(), QStringList{"2001:db8::53"});
    // The IPv4 server now stands first although the scoped line used to. The IPv6 lines keep their
    // spelling in the file, and the junk line is dropped.
    text.setNameServers({"9.9.9.9"});
    EXPECT_EQ(text.text(),
              QStringLiteral("nameserver 9.9.9.9\nnameserver fe80::1%eth0\n"
                             "nameserver 2001:DB8:0::53\n"));
    text.setIpv6NameServers({"fd00::53", "fd00::54"});
    EXPECT_EQ(text.text(),
              QStringLiteral("nameserver 9.9.9.9\nnameserver fd00::53\n"
                             "nameserver fd00::54\n"));
    text.setIpv6NameServers({});
    EXPECT_EQ(text.text(), QStringLiteral("nameserver 9.9.9.9\n"));
    // Leaves no nameserver line at all, so the next call has to add one without an old line to
    // take the place of.
    text.setNameServers({});
    text.setIpv6NameServers({"fd00::53"});
    EXPECT_EQ(text.text(), QStringLiteral("nameserver fd00::53\n"));
}

TEST(ResolvConfText, DomainBecomesOneSearchLine)
{
    ResolvConfText text(kSample);
    // The old domain line's place is taken by the new search line, and the old search line at the
    // end goes. The nameserver lines don't move.
    text.setDnsDomain(QStringLiteral("corp.example"));
    EXPECT_EQ(text.text(),
              QStringLiteral("# written by hand\n"
                             "search corp.example\n"
                             "nameserver 10.0.0.53\n"
                             "options edns0\n"
                             "nameserver 10.0.0.54\n"
                             "nameserver ::1\n"));
    text.setDnsDomain(QString());
    EXPECT_FALSE(text.text().contains(QStringLiteral("search")));
    EXPECT_EQ(text.dnsDomain(), QString());
}

TEST(ResolvConfText, LinesAreAddedToAFileWithoutThem)
{
    // The text has no newline at its end. One must be added first, or "nameserver" would run on
    // behind "rotate".
    ResolvConfText text(QStringLiteral("options rotate"));
    text.setNameServers({"10.1.1.1"});
    text.setDnsDomain(QStringLiteral("x.example"));
    EXPECT_EQ(text.text(),
              QStringLiteral("options rotate\nnameserver 10.1.1.1\nsearch x.example\n"));
}

// Gives each test its own folder with a resolv.conf made from kSample and an empty "run" folder,
// so the machine's real file isn't touched. The "run" folder is passed both to ResolvConfDns and
// to DhcpClients, so a lease file written there is found by the resolver under test.
class ResolvConfFile : public ::testing::Test {
protected:
    // GoogleTest doesn't run the test body after a fatal failure here, so the tests may take the
    // folder and the file for granted.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir().mkpath(runtime()));
        write(path(), kSample.toUtf8());
    }

    QString path() const { return folder_.filePath(QStringLiteral("resolv.conf")); }
    QString runtime() const { return folder_.filePath(QStringLiteral("run")); }
    ResolvConfDns dns() const { return ResolvConfDns(path(), runtime(), DhcpClients(runtime())); }

    static void write(const QString& file, const QByteArray& contents)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    // A file that can't be opened reads as an empty string, so the comparison in the test fails
    // instead of the helper.
    static QString read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    // Removes the folder and its contents when the test ends.
    QTemporaryDir folder_;
    // The name matters to the lease test, which puts it into the lease file's name and contents.
    const LinkName link_{7, QStringLiteral("qn-test0")};
};

TEST_F(ResolvConfFile, StaticServersReplaceTheFileAndKeepItsMode)
{
    // A mode that a newly created file would not usually have, so the check below notices a
    // replacement that doesn't take the old mode over.
    ASSERT_EQ(::chmod(path().toLocal8Bit().constData(), 0640), 0);
    ResolvConfDns resolver = dns();
    EXPECT_EQ(resolver.setServers(link_, {"9.9.9.9"}), rc::Done);
    EXPECT_EQ(resolver.servers(link_), QStringList{"9.9.9.9"});
    EXPECT_TRUE(read(path()).contains(QStringLiteral("options edns0\n")));
    struct stat info { };
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &info), 0);
    // The mask removes the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"resolv.conf"})
        << "no temporary left";
}

TEST_F(ResolvConfFile, ALinkedFileIsReplacedAtItsTarget)
{
    // The resolver is given the link's path. The change must reach the file behind it, and the
    // link must not be replaced by a plain file.
    const QString link = folder_.filePath(QStringLiteral("link.conf"));
    ASSERT_TRUE(QFile::link(path(), link));
    ResolvConfDns resolver(link, runtime(), DhcpClients(runtime()));
    EXPECT_EQ(resolver.setDomain(link_, QStringLiteral("corp.example")), rc::Done);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(resolver.domain(link_), QStringLiteral("corp.example"));
}

TEST_F(ResolvConfFile, AutomaticServersBringBackWhatStoodBeforeOrTheLease)
{
    ResolvConfDns resolver = dns();
    // Two static settings in a row: what comes back later must be the servers from before the
    // first one, not 9.9.9.9.
    ASSERT_EQ(resolver.setServers(link_, {"9.9.9.9"}), rc::Done);
    ASSERT_EQ(resolver.setServers(link_, {"8.8.8.8"}), rc::Done);
    EXPECT_EQ(resolver.useAutomaticServers(link_), rc::Done);
    EXPECT_EQ(resolver.servers(link_), (QStringList{"10.0.0.53", "10.0.0.54"}));
    // The IPv6 server stood beside them throughout.
    EXPECT_EQ(read(path()).count(QStringLiteral("nameserver")), 3) << read(path()).toStdString();
    EXPECT_TRUE(read(path()).contains(QStringLiteral("nameserver ::1\n")));

    write(runtime() + QStringLiteral("/dhclient-qn-test0.leases"),
          "lease {\n  interface \"qn-test0\";\n  option domain-name-servers 10.9.0.1;\n}\n"
          "lease {\n  interface \"qn-test0\";\n  option domain-name-servers 10.9.0.2, "
          "10.9.0.3;\n}\n");
    EXPECT_EQ(resolver.useAutomaticServers(link_), rc::Done);
    EXPECT_EQ(resolver.servers(link_), (QStringList{"10.9.0.2", "10.9.0.3"}));
}

TEST_F(ResolvConfFile, NothingToHandBackLeavesTheFileAlone)
{
    // No static servers were set before and no lease exists. That is a success, not an error.
    EXPECT_EQ(dns().useAutomaticServers(link_), rc::Done);
    EXPECT_EQ(read(path()), kSample);
}

TEST_F(ResolvConfFile, AFolderWeMayNotWriteGivesAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere; the system tests check this as nobody";
    // Without write permission on the folder no file can be created or renamed in it, though
    // resolv.conf itself stays writable. The permission is given back before the last check so
    // that the temporary folder can be removed.
    ASSERT_EQ(::chmod(folder_.path().toLocal8Bit().constData(), 0500), 0);
    EXPECT_EQ(dns().setDomain(link_, QStringLiteral("x.example")), rc::AccessDenied);
    ::chmod(folder_.path().toLocal8Bit().constData(), 0700);
    EXPECT_EQ(read(path()), kSample);
}

} // namespace
} // namespace quillon
