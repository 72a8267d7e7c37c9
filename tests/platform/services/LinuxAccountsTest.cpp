#include "platform/linux/session/LinuxAccounts.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <climits>
#include <unistd.h>

using quillon::LinuxAccounts;

namespace {

// RelaunchAsUser returns these Windows error numbers on Linux too; ErrorMessage turns the same
// numbers into text below.
constexpr std::uint32_t LogonFailure = 1326;
constexpr std::uint32_t NoSuchDomain = 1355;

TEST(LinuxAccounts, ShellQuotingSurvivesTheShell)
{
    const QString words[] = {
        "plain",   "",   "with space", "it's",      "'",     "$(id) `id` $HOME",
        "a\\b\"c", "-h", "tab\there",  "new\nline", "*?[a]", "semi;colon&|<>"};
    for (const QString& word : words) {
        QProcess shell;
        // The format '%s' adds no line break, so the output must equal the word byte for byte; an
        // unquoted $(id) would print a user id instead.
        shell.start("/bin/sh", {"-c", "printf '%s' " + LinuxAccounts::shellQuoted(word)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), word);
    }
}

TEST(LinuxAccounts, LocalDomainNames)
{
    // gethostname need not terminate a name it cuts short, so the last byte stays outside its
    // reach and remains zero.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    // Cuts a full name at the first dot: "pc1.example.org" gives "pc1". The upper-case form below
    // shows that case does not matter.
    const QString machine = QString::fromUtf8(host).section(u'.', 0, 0);
    for (const QString& local :
         {QString(), QStringLiteral(" "), QStringLiteral("localhost"), QStringLiteral("LocalHost"),
          QStringLiteral("127.0.0.1"), QStringLiteral("."), machine.toUpper()})
        EXPECT_TRUE(LinuxAccounts::isLocalDomain(local)) << local.toStdString();
    // One blank counts as local above but two do not, so blanks are not simply trimmed away.
    for (const QString& remote :
         {QStringLiteral("CORP"), QStringLiteral("10.0.0.1"), QStringLiteral("  ")})
        EXPECT_FALSE(LinuxAccounts::isLocalDomain(remote)) << remote.toStdString();
}

TEST(LinuxAccounts, RefusedBeforeAnyLogonIsTried)
{
    LinuxAccounts accounts;
    EXPECT_EQ(accounts.RelaunchAsUser("root", "CORP", "x", "/bin/true", {}), NoSuchDomain);
    EXPECT_EQ(accounts.RelaunchAsUser("", "", "x", "/bin/true", {}), LogonFailure);
    // A line break would end the answer early and log on with a part of the password.
    EXPECT_EQ(accounts.RelaunchAsUser("nobody", "", "right\nwrong", "/bin/true", {}), LogonFailure);
    EXPECT_EQ(accounts.RelaunchAsUser("nobody", "", QString(600, u'x'), "/bin/true", {}),
              LogonFailure);
}

TEST(LinuxAccounts, ErrorMessages)
{
    LinuxAccounts accounts;
    EXPECT_EQ(accounts.ErrorMessage(1326), "The user name or password is incorrect.");
    EXPECT_EQ(accounts.ErrorMessage(1355),
              "The specified domain either does not exist or could not be contacted.");
    EXPECT_EQ(accounts.ErrorMessage(2), "The system cannot find the file specified.");
    // A number without a known text still gives a message that names it.
    EXPECT_EQ(accounts.ErrorMessage(987654), "Unknown error 987654.");
}

} // namespace
