// Administrator mode with real accounts, su and PAM: a user without rights starts Quillon, which
// restarts itself under the administrator account stored in settings.ini.
#include "settings/IniFile.h"
#include "settings/cipher/CredentialCipher.h"

#include "SystemCommand.h"
#include "ThrowawayAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

using quillon::CredentialKey;
using quillon::EncryptText;

// The cipher works on UTF-8 bytes and its result is kept as Latin-1 text. Deciphered undoes the
// two conversions in the opposite order.
QString Enciphered(const QString& plain)
{
    return QString::fromLatin1(EncryptText(plain.toUtf8(), CredentialKey()));
}

QString Deciphered(const QString& stored)
{
    return QString::fromUtf8(quillon::DecryptText(stored.toLatin1(), CredentialKey()));
}

// The first process of that user whose argv is exactly `argv`.
std::optional<pid_t> FindProcess(uid_t uid, const QByteArray& argv)
{
    // Entries such as self are no numbers and are skipped. A process may end between the listing
    // and the stat, which then fails and is skipped too.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        struct stat info { };
        if (!isPid
            || ::stat(QStringLiteral("/proc/%1").arg(entry).toLocal8Bit().constData(), &info) != 0
            || info.st_uid != uid)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // The kernel ends each argument with a NUL byte, so argv must include the last one. The
        // comparison is exact: a further argument makes it another process.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == argv)
            return pid;
    }
    return std::nullopt;
}

std::optional<pid_t> WaitForProcess(uid_t uid, const QByteArray& argv)
{
    QElapsedTimer clock;
    clock.start();
    // Looks again every 50 ms for up to 20 seconds, then gives up with an empty result.
    while (clock.elapsed() < 20000) {
        if (const std::optional<pid_t> pid = FindProcess(uid, argv))
            return pid;
        QThread::msleep(50);
    }
    return std::nullopt;
}

// Sets up two throwaway accounts, copies of both programs and a settings.ini path in one shared
// folder. Tests store the credentials of admin_, run a program as limited_ and then look at the
// processes or at the stored settings.
class AdminModeSystem : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves the account pointers null. The test body does not run then, and
        // TearDown touches only started_.
        if (::geteuid() != 0)
            GTEST_SKIP() << "making throwaway accounts needs root";
        // The process id keeps the names of concurrent runs apart: 1234 gives qla1234a and
        // qla1234u.
        const QString tag = QString::number(::getpid());
        // The space and the single quotes reveal a quoting mistake on the way to the logon.
        password_ = "Adm-" + tag + "-pw 'q'";
        admin_ = std::make_unique<ThrowawayAccount>("qla" + tag + "a", password_);
        limited_ = std::make_unique<ThrowawayAccount>("qla" + tag + "u", QString());
        ASSERT_TRUE(admin_->created() && limited_->created());

        // Portable use: the program and its settings.ini in one folder both accounts may write.
        ASSERT_EQ(::chmod(folder_.path().toLocal8Bit().constData(), 0777), 0);
        // The build tree may lie in a folder the limited account cannot enter (/root is 0700).
        for (const auto& [built, copy] :
             {std::pair{QStringLiteral(QUILLON_BINARY), programPath()},
              std::pair{QStringLiteral(QUILLON_ADMIN_DIALOG_PROBE), probePath()}}) {
            ASSERT_TRUE(QFile::copy(built, copy));
            ASSERT_EQ(::chmod(copy.toLocal8Bit().constData(), 0755), 0);
        }
    }

    void TearDown() override
    {
        // The restarted program is not a child of this test and would go on running. The signal is
        // sent before the members, and with them the folder, are destroyed.
        if (started_)
            ::kill(*started_, SIGKILL);
    }

    void StoreAccount(const QString& name, const QString& password)
    {
        quillon::IniFile ini(settingsPath());
        ini.writeString("Settings", "AName", Enciphered(name));
        // The empty domain is enciphered like the other fields, not left out.
        ini.writeString("Settings", "ADomain", Enciphered(QString()));
        ini.writeString("Settings", "APass", Enciphered(password));
        // The file was made by root, but the program must read and write it under either account.
        ASSERT_EQ(::chmod(settingsPath().toLocal8Bit().constData(), 0666), 0);
    }

    QString Stored(const char* key) const
    {
        // Opens the file anew, so it sees what another process has written since.
        return Deciphered(quillon::IniFile(settingsPath()).readString("Settings", key, {}));
    }

    // argv run as the limited account, without any capability, on the offscreen platform.
    CommandResult RunAsLimitedUser(const QStringList& argv, const QByteArray& input = {}) const
    {
        // The variables are set by env inside the command for the account, so they reach the
        // program whatever environment the change of user leaves.
        return runCommand(
            limited_->asThisAccount(QStringList{"/usr/bin/env", "QT_QPA_PLATFORM=offscreen",
                                                "QUILLON_SETTINGS=" + settingsPath()}
                                    + argv),
            input);
    }

    QString programPath() const { return folder_.filePath("quillon"); }
    QString probePath() const { return folder_.filePath("admin-dialog-probe"); }
    QString settingsPath() const { return folder_.filePath("settings.ini"); }

    QTemporaryDir folder_;
    QString password_;
    std::unique_ptr<ThrowawayAccount> admin_;
    std::unique_ptr<ThrowawayAccount> limited_;
    // Set only once the restarted process has been found, so TearDown has nothing to kill
    // otherwise.
    std::optional<pid_t> started_;
};

TEST_F(AdminModeSystem, HiddenStartRestartsUnderTheStoredAccountWithItsArgument)
{
    StoreAccount(admin_->name(), password_);
    const CommandResult first = RunAsLimitedUser({programPath(), "-h"});
    EXPECT_EQ(first.exitCode, 0) << first.errors.constData();

    // The first process may end before the second shows up, hence the wait. The NUL bytes are
    // appended as characters, since the string literal "\0" would add nothing.
    started_ = WaitForProcess(admin_->uid(), programPath().toLocal8Bit() + '\0' + "-h" + '\0');
    EXPECT_TRUE(started_.has_value()) << "no quillon -h of the stored account";
    // The program must not also be left running under the limited account.
    EXPECT_FALSE(FindProcess(limited_->uid(), programPath().toLocal8Bit() + '\0' + "-h" + '\0'));
}

TEST_F(AdminModeSystem, WrongStoredPasswordOpensTheDialogWhichShowsTheLogonFailure)
{
    StoreAccount(admin_->name(), password_ + "-old");
    const QString typed = password_ + "-typo";
    const CommandResult probe =
        RunAsLimitedUser({probePath(), settingsPath(), admin_->name()}, (typed + u'\n').toUtf8());
    ASSERT_EQ(probe.exitCode, 0) << probe.errors.constData();
    const QMap<QString, QString> shown = keyValues(probe.output);
    EXPECT_EQ(shown.value("dialogs"), "1");
    // In Linux's words: what su made of the logon, not a Windows error number.
    EXPECT_EQ(shown.value("result"),
              "Error: The user name or the password is wrong: su refused the logon.");
    EXPECT_EQ(shown.value("outcome"), "GoOn");
    // Neither the stored account nor what was typed is kept: the system refused both.
    EXPECT_EQ(Stored("AName"), QString());
    EXPECT_EQ(Stored("APass"), QString());
}

} // namespace
