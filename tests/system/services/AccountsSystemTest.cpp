// The restart under another account with real su and PAM: two throwaway accounts, one whose
// password is known and one without rights that calls su, as a limited user of the program would.
#include "platform/linux/session/LinuxAccounts.h"

#include "SystemCommand.h"
#include "TempFolder.h"
#include "ThrowawayAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

using quillon::LinuxAccounts;

namespace {

// The probe prints its result as a decimal number, so the tests compare its output with these
// values as text, such as "1326" for a logon failure.
constexpr std::uint32_t Done = 0;
constexpr std::uint32_t FileNotFound = 2;
constexpr std::uint32_t LogonFailure = 1326;
constexpr std::uint32_t PasswordMustChange = 1907;

// Whether the text appears in the command line or environment of any process now.
bool visibleInAnyProcess(const QByteArray& secret)
{
    // Other entries of /proc, such as "self" or "sys", don't start with a digit and are passed
    // over. A process that ends between the listing and the open simply fails to open and counts
    // as not showing the text.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.front().isDigit())
            continue;
        for (const char* file : {"cmdline", "environ"}) {
            QFile f(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(file)));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret))
                return true;
        }
    }
    return false;
}

// Each test gets two fresh accounts and a small shell script as the program to start. The script
// leaves a marker file behind, so a test can tell whether it ran, under which uid and with which
// arguments.
class RelaunchSystem : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making throwaway accounts needs root";
        // The process id keeps the accounts of parallel runs apart: process 4321 makes "qlt4321t"
        // and "qlt4321c".
        const QString tag = QString::number(::getpid());
        // The space and the quotes would break the password if it were ever passed through a shell
        // unquoted.
        password_ = "Pw-" + tag + "-Zq9 'x'";
        target_ = std::make_unique<ThrowawayAccount>("qlt" + tag + "t", password_);
        caller_ = std::make_unique<ThrowawayAccount>("qlt" + tag + "c", QString());
        ASSERT_TRUE(target_->created() && caller_->created());

        // QTemporaryDir makes its folder for the owner alone. The other accounts need read and
        // search rights to reach the script, hence mode 0705.
        QFile::setPermissions(folder_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther);
        // The started program runs as the target account, not root, so "out" must be writable for
        // everyone. The mode is set separately because mkpath obeys the umask.
        ASSERT_TRUE(QDir().mkpath(folder_.filePath("out")));
        ::chmod(folder_.filePath("out").toLocal8Bit().constData(), 01777);
        QFile program(programPath());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // "$@" in quotes keeps an argument with spaces on one line. The closing "end" shows that
        // the script got through all its arguments.
        program.write(QStringLiteral("#!/bin/sh\n{ id -u; for a in \"$@\"; do printf '%s\\n' "
                                     "\"$a\"; done; echo end; } > '%1'\n")
                          .arg(markerPath())
                          .toUtf8());
        program.close();
        ::chmod(programPath().toLocal8Bit().constData(), 0755);
    }

    // The space in the name checks that the path survives the restart as one word.
    QString programPath() const { return folder_.filePath("started program"); }
    QString markerPath() const { return folder_.filePath("out/marker"); }

    // What the started program wrote: its uid and its arguments, one per line.
    QByteArray marker() const { return waitForFinishedFile(markerPath()); }

    // The caller account asks for the restart; meanwhile every process is searched for the
    // password.
    QByteArray relaunchFromCaller(const QString& password, bool& passwordSeen) const
    {
        QProcess probe;
        // The last argument holds a quote and a command substitution. It reaches the marker
        // unchanged only if no shell on the way evaluates it.
        const QStringList argv = caller_->asThisAccount(
            {probePath(), "relaunch", target_->name(), programPath(), "-h", "it's $(id) a test"});
        probe.start(argv.front(), argv.mid(1));
        // The password goes in through standard input, so the test itself puts it in no command
        // line or environment. Closing the channel marks the end of the input.
        probe.write((password + u'\n').toUtf8());
        probe.closeWriteChannel();
        passwordSeen = false;
        // The search repeats about every 10 ms until the probe ends, and one hit is enough to keep
        // the flag set.
        while (!probe.waitForFinished(10))
            passwordSeen = passwordSeen || visibleInAnyProcess(password.toUtf8());
        return probe.readAllStandardOutput().trimmed();
    }

    QTemporaryDir folder_;
    QString password_;
    std::unique_ptr<ThrowawayAccount> target_;
    std::unique_ptr<ThrowawayAccount> caller_;
};

TEST_F(RelaunchSystem, RightPasswordStartsTheProgramUnderTheAccount)
{
    bool passwordSeen = true;
    EXPECT_EQ(relaunchFromCaller(password_, passwordSeen), QByteArray::number(Done));
    EXPECT_FALSE(passwordSeen);
    // For uid 1001 the marker reads "1001", "-h", "it's $(id) a test" and "end", one per line.
    EXPECT_EQ(marker(), QByteArray::number(target_->uid()) + "\n-h\nit's $(id) a test\nend\n");
}

TEST_F(RelaunchSystem, WrongPasswordIsALogonFailure)
{
    bool passwordSeen = true;
    const QString wrong = password_ + "-wrong";
    EXPECT_EQ(relaunchFromCaller(wrong, passwordSeen), QByteArray::number(LogonFailure));
    EXPECT_FALSE(passwordSeen);
    // The script creates the marker as soon as it runs, so its absence shows that nothing was
    // started.
    EXPECT_FALSE(QFile::exists(markerPath()));
}

TEST_F(RelaunchSystem, PasswordThatMustBeChangedIsReportedAsSuch)
{
    // A last change on day 0 makes PAM demand a new password at the next login, so even the right
    // password must be refused, with a code of its own.
    ASSERT_EQ(runCommand({"chage", "--lastday", "0", target_->name()}).exitCode, 0);
    bool passwordSeen = true;
    EXPECT_EQ(relaunchFromCaller(password_, passwordSeen), QByteArray::number(PasswordMustChange));
    EXPECT_FALSE(passwordSeen);
    EXPECT_FALSE(QFile::exists(markerPath()));
}

TEST_F(RelaunchSystem, RootIsNotAskedForAPassword)
{
    // This call is made in the test process, which is root, and succeeds with an empty password.
    // Without arguments the marker holds just the uid and "end".
    EXPECT_EQ(LinuxAccounts().RelaunchAsUser(target_->name(), "localhost", "", programPath(), {}),
              Done);
    EXPECT_EQ(marker(), QByteArray::number(target_->uid()) + "\nend\n");
}

TEST_F(RelaunchSystem, MissingProgramAndUnknownAccount)
{
    LinuxAccounts accounts;
    EXPECT_EQ(accounts.RelaunchAsUser(target_->name(), "", "", folder_.filePath("missing"), {}),
              FileNotFound);
    // An unknown account gives the same code as a wrong password.
    EXPECT_EQ(accounts.RelaunchAsUser("qlt-no-such-user", "", "", programPath(), {}), LogonFailure);
}

TEST_F(RelaunchSystem, CallerIsNoAdministratorUnlessItHoldsNetAdmin)
{
    EXPECT_EQ(runCommand(caller_->asThisAccount({probePath(), "is-admin"})).output, "false\n");
    EXPECT_EQ(runCommand(caller_->asThisAccount({probePath(), "current-user"})).output,
              (caller_->name() + u'\n').toUtf8());

    // A capability survives the exec of an ordinary program by a non-root user only if it is in
    // the ambient set, which in turn requires it in the inheritable set. The account stays the
    // limited one, so the changed answer comes from the capability alone.
    const QStringList withNetAdmin = {"setpriv",
                                      "--reuid=" + caller_->name(),
                                      "--regid=" + caller_->name(),
                                      "--init-groups",
                                      "--inh-caps=+net_admin",
                                      "--ambient-caps=+net_admin",
                                      "--",
                                      probePath(),
                                      "is-admin"};
    EXPECT_EQ(runCommand(withNetAdmin).output, "true\n");
}

TEST(LongAccountName, IsReadAsEmpty)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making throwaway accounts needs root";
    // With process id 4321 the name is "qlt4321-long-name", 17 characters. The expected output is
    // an empty line, not a shortened name.
    const ThrowawayAccount account("qlt" + QString::number(::getpid()) + "-long-name", QString());
    ASSERT_TRUE(account.created());
    EXPECT_EQ(runCommand(account.asThisAccount({probePath(), "current-user"})).output, "\n");
}

} // namespace
