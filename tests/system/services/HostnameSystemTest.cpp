// PC name and workgroup against the real kernel and files, inside private UTS and mount
// namespaces with an overlay over /etc, so the host's name and files stay as they are.
#include "SystemCommand.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <climits>
#include <unistd.h>

namespace {

QString hostName()
{
    // The zeroed array and the size reduced by one guarantee a terminating zero even when the name
    // is cut.
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return QString::fromUtf8(name);
}

QByteArray hostnameFile()
{
    // A missing file reads as empty, which is enough for comparing the state before and after.
    QFile file(QStringLiteral("/etc/hostname"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the script as root of fresh UTS and mount namespaces with a writable overlay on /etc.
CommandResult inPrivateMachine(const QString& script)
{
    // The tmpfs is mounted over this folder inside the new mount namespace, so the overlay's upper
    // and work folders share one file system, as overlayfs requires, and vanish with the
    // namespace. Outside, the folder stays empty.
    QTemporaryDir scratch;
    const QString prologue =
        QStringLiteral(
            "set -e\n"
            "mount -t tmpfs tmpfs '%1'\n"
            "mkdir '%1/upper' '%1/work'\n"
            "mount -t overlay overlay -o lowerdir=/etc,upperdir='%1/upper',workdir='%1/work' /etc\n"
            "probe='%2'\n")
            .arg(scratch.path(), probePath());
    // Root needs just the two namespaces. Another user also needs a user namespace in which it is
    // mapped to root (-r), or the mounts would be refused.
    QStringList argv = {QStringLiteral("unshare")};
    if (::geteuid() == 0)
        argv << QStringLiteral("--uts") << QStringLiteral("--mount")
             << QStringLiteral("--propagation=private");
    else
        argv << QStringLiteral("-rmu");
    // The prologue ends with a newline, so the script follows as further lines of the same shell
    // and can use $probe. The "set -e" covers it too.
    argv << QStringLiteral("/bin/sh") << QStringLiteral("-c") << prologue + script;
    return runCommand(argv);
}

// The "key=value" lines the script printed; a script that failed stops the test.
void valuesInPrivateMachine(const QString& script, QMap<QString, QString>* values)
{
    // An ASSERT returns from the function it stands in, which must be void; hence the result
    // through a pointer. Callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    const CommandResult result = inPrivateMachine(script);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    *values = keyValues(result.output);
}

TEST(HostnameSystem, SetComputerNameChangesKernelNameAndHostnameFile)
{
    // Taken outside the namespaces and compared again at the end, to show that the changes did not
    // leak to the host.
    const QString hostBefore = hostName();
    const QByteArray fileBefore = hostnameFile();

    QMap<QString, QString> values;
    // The probe runs inside $(...) as an argument of echo, so its exit code does not trip "set
    // -e"; what counts is the printed text. The refused name comes last, and "after" shows that
    // the earlier name survived it.
    ASSERT_NO_FATAL_FAILURE(valuesInPrivateMachine(
        QStringLiteral("hostname averyveryverylongname.example.org\n"
                       "echo long=$(\"$probe\" computer-name)\n"
                       "echo set=$(\"$probe\" set-computer-name Quillon-Test-7)\n"
                       "echo kernel=$(hostname)\n"
                       "echo file=$(cat /etc/hostname)\n"
                       "echo read=$(\"$probe\" computer-name)\n"
                       "echo refused=$(\"$probe\" set-computer-name 'bad;name')\n"
                       "echo after=$(hostname)\n"),
        &values));

    EXPECT_EQ(values["long"], "averyveryverylo") << "first label, at most 15 characters";
    EXPECT_EQ(values["set"], "true");
    EXPECT_EQ(values["kernel"], "Quillon-Test-7");
    EXPECT_EQ(values["file"], "Quillon-Test-7");
    EXPECT_EQ(values["read"], "Quillon-Test-7");
    EXPECT_EQ(values["refused"], "false");
    EXPECT_EQ(values["after"], "Quillon-Test-7");

    EXPECT_EQ(hostName(), hostBefore);
    EXPECT_EQ(hostnameFile(), fileBefore);
}

TEST(HostnameSystem, FailedFileWriteLeavesTheKernelNameAsItWas)
{
    // A read-only /etc: the name could not be kept, so it must not change at all.
    QMap<QString, QString> values;
    // The remount affects the overlay in the private namespace alone. The kernel name is still
    // writable there, so an unchanged name shows that the failed file write was respected.
    ASSERT_NO_FATAL_FAILURE(
        valuesInPrivateMachine(QStringLiteral("hostname before\n"
                                              "mount -o remount,ro /etc\n"
                                              "echo set=$(\"$probe\" set-computer-name after)\n"
                                              "echo kernel=$(hostname)\n"),
                               &values));
    EXPECT_EQ(values["set"], "false");
    EXPECT_EQ(values["kernel"], "before");
}

TEST(HostnameSystem, JoinWorkgroupWritesSystemSmbConf)
{
    QMap<QString, QString> values;
    // Removing the folder first gives the same start on every host. The invalid name holds a real
    // newline followed by a section header, which would add a section to the file if it were
    // written as is. At the end tr turns newlines into | and tabs into ~, so that the whole file
    // fits on one key=value line, and the quotes keep its runs of blanks.
    ASSERT_NO_FATAL_FAILURE(valuesInPrivateMachine(
        QStringLiteral("rm -rf /etc/samba\n"
                       "echo missing=$(\"$probe\" join-workgroup OFFICE)\n"
                       "mkdir /etc/samba\n"
                       "printf '# site settings\\n[global]\\n   server string = files\\n[share]\\n "
                       "  path = /srv\\n' > /etc/samba/smb.conf\n"
                       "echo joined=$(\"$probe\" join-workgroup OFFICE)\n"
                       "echo read=$(\"$probe\" workgroup)\n"
                       "echo invalid=$(\"$probe\" join-workgroup 'WG\n[homes]')\n"
                       "echo \"conf=$(tr '\\n\\t' '|~' < /etc/samba/smb.conf)\"\n"),
        &values));
    // JoinWorkgroup returns a number: 3 while the folder is missing, 0 on success and 2695 for the
    // name with the newline.
    EXPECT_EQ(values["missing"], "3");
    EXPECT_EQ(values["joined"], "0");
    EXPECT_EQ(values["read"], "OFFICE");
    EXPECT_EQ(values["invalid"], "2695");
    // The new line, indented with a tab, goes to the end of [global] and before [share]; the
    // comment and the other settings stay untouched.
    EXPECT_EQ(values["conf"],
              "# site settings|[global]|   server string = files|~workgroup = OFFICE|[share]|   "
              "path = /srv|");
}

} // namespace
