#include "platform/linux/session/LinuxShell.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

using quillon::LinuxShell;

namespace {

void writeExecutable(const QString& path, const QByteArray& script)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    // Closing flushes the script and has to come before any launch, because Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A stand-in for the desktop's opener on PATH that records its arguments, one per line.
class FakeOpener {
public:
    FakeOpener()
    {
        QDir().mkpath(folder_.path("bin"));
        // The log sits next to the script as "xdg-open.log". The first redirection truncates it
        // and "end" is appended last, so a log with that line is complete.
        writeExecutable(folder_.path("bin/xdg-open"),
                        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                        "\"$0.log\"\necho end >> \"$0.log\"\n");
        savedPath_ = qgetenv("PATH");
        // The fake's folder comes first, so it wins over an installed xdg-open. PATH belongs to
        // the whole process, which is why the destructor puts the old value back.
        qputenv("PATH", folder_.path("bin").toLocal8Bit() + ":/usr/bin:/bin");
    }
    ~FakeOpener() { qputenv("PATH", savedPath_); }

    QByteArray arguments() const { return waitForFinishedFile(folder_.path("bin/xdg-open.log")); }

private:
    TempFolder folder_;
    QByteArray savedPath_;
};

TEST(LinuxShell, ExecutableRunsDirectlyInItsFolderWithoutAShell)
{
    TempFolder folder;
    // Would run commands if any shell parsed the path.
    const QString odd = QStringLiteral("dir with 'quotes' $(touch INJECTED); & `touch INJECTED2`");
    ASSERT_TRUE(QDir().mkpath(folder.path(odd)));
    const QString script = folder.path(odd + "/before script;.sh");
    // The relative name "marker" lands in the working folder, so finding it beside the script
    // already proves where the script was started.
    writeExecutable(script, "#!/bin/sh\n{ pwd; echo \"$0\"; echo \"$#\"; echo end; } > marker\n");

    ASSERT_TRUE(LinuxShell().StartFile(script));

    const QByteArray marker = waitForFinishedFile(folder.path(odd + "/marker"));
    // Expected lines: working folder, script path unchanged, 0 arguments, end.
    EXPECT_EQ(marker, (folder.path(odd) + "\n" + script + "\n0\nend\n").toUtf8());
    EXPECT_FALSE(folder.exists("INJECTED"));
    EXPECT_FALSE(folder.exists(odd + "/INJECTED"));
    EXPECT_FALSE(folder.exists(odd + "/INJECTED2"));
}

void writeFile(const QString& path, const QByteArray& contents, bool executable)
{
    writeExecutable(path, contents);
    if (!executable)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A script runs whether or not it was made executable; one the system cannot run is refused with
// its reason, never handed to a desktop opener that would show it in an editor.
TEST(LinuxShell, ScriptsRunAsTheSystemRunsThem)
{
    const QByteArray body = "echo ran > marker; echo end >> marker\n";
    const struct {
        const char* name;
        QByteArray contents;
        bool executable;
        bool runs;
    } cases[] = {
        {"executable with #!", "#!/bin/sh\n" + body, true, true},
        {"executable text without #!", body, true, true},
        {"#! without the executable bit", "#!/bin/sh\n" + body, false, true},
        {"#! with an argument, CR LF", "#!/bin/sh -e\r\n" + body, false, true},
        {"a .sh without #!", body, false, true},
        {"plain text", body, false, false},
        {"an interpreter that is not there", "#!/no/such/shell\n" + body, false, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString name = QString::fromLatin1(c.name).contains(QLatin1String(".sh"))
            ? QStringLiteral("script.sh")
            : QStringLiteral("script.txt");
        writeFile(folder.path(name), c.contents, c.executable);

        const quillon::StartOutcome outcome = LinuxShell().StartFile(folder.path(name));

        EXPECT_EQ(bool(outcome), c.runs) << c.name;
        if (c.runs) {
            EXPECT_EQ(waitForFinishedFile(folder.path("marker")), QByteArray("ran\nend\n"))
                << c.name;
        } else {
            EXPECT_EQ(outcome.failure, quillon::StartOutcome::Failure::NotRunnable) << c.name;
            EXPECT_FALSE(folder.exists("marker")) << c.name;
        }
    }
}

TEST(LinuxShell, AMissingInterpreterIsNamed)
{
    TempFolder folder;
    writeFile(folder.path("run"), "#!/no/such/shell -x\n", false);
    EXPECT_EQ(LinuxShell().StartFile(folder.path("run")).detail, QStringLiteral("/no/such/shell"));
}

TEST(LinuxShell, AddressGoesToTheDesktopOpenerAsOneArgument)
{
    FakeOpener opener;
    const QString mail = QStringLiteral("mailto:help@example.org?subject=a b;c&body=$(id)");
    ASSERT_TRUE(LinuxShell().OpenAddress(mail));
    EXPECT_EQ(opener.arguments(), (mail + "\nend\n").toUtf8());
}

TEST(LinuxShell, MissingFileOrOpenerFails)
{
    LinuxShell shell;
    TempFolder folder;
    EXPECT_EQ(shell.StartFile(folder.path("missing.sh")).failure,
              quillon::StartOutcome::Failure::Missing);
    EXPECT_EQ(shell.StartFile("").failure, quillon::StartOutcome::Failure::Missing);
    EXPECT_EQ(shell.StartFile(folder.path("")).failure, quillon::StartOutcome::Failure::Missing);
    EXPECT_FALSE(shell.OpenAddress(""));

    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", folder.path("no-bin").toLocal8Bit());
    EXPECT_FALSE(shell.OpenAddress("https://example.org/"));
    qputenv("PATH", savedPath);
}

// A program restarted under the stored account (root) starts the user's script as that user:
// as root the script reports the user's ids and home; without root it cannot become the user
// and runs not at all. An account without an entry never runs anything either.
TEST(LinuxShell, UnderTheRestartAScriptRunsAsTheUserWhoAskedOrNotAtAll)
{
    TempFolder folder;
    const QString place = folder.path("shared");
    ASSERT_TRUE(QDir().mkpath(place));
    // The user must reach the script and its folder.
    QFile::setPermissions(QFileInfo(place).absolutePath(), QFile::Permissions(0x7755));
    QFile::setPermissions(place, QFile::Permissions(0x7777));
    const QString script = place + "/before.sh";
    writeExecutable(script,
                    "#!/bin/sh\n{ id -u; id -g; echo \"$HOME\"; pwd; echo end; } > marker\n");
    QFile::setPermissions(script, QFile::Permissions(0x7755));
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);

    qputenv("QUILLON_STARTED_BY", QByteArray::number(nobody->pw_uid));
    const quillon::StartOutcome outcome = LinuxShell().StartFile(script);
    const bool started = static_cast<bool>(outcome);
    if (::geteuid() == 0) {
        ASSERT_TRUE(started);
        // The result row names whom it ran as.
        EXPECT_EQ(outcome.ranAs, QString::fromLocal8Bit(nobody->pw_name));
        const QByteArray expected =
            QByteArray::number(nobody->pw_uid) + '\n' + QByteArray::number(nobody->pw_gid) + '\n';
        const QByteArray marker = waitForFinishedFile(place + "/marker");
        EXPECT_TRUE(marker.startsWith(expected)) << marker.constData();
        EXPECT_TRUE(marker.endsWith(QByteArray(nobody->pw_dir) + '\n' + place.toUtf8() + "\nend\n"))
            << marker.constData();
        QFile::remove(place + "/marker");
    } else {
        EXPECT_FALSE(started);
    }

    qputenv("QUILLON_STARTED_BY", "4000000");
    EXPECT_FALSE(LinuxShell().StartFile(script));
    qunsetenv("QUILLON_STARTED_BY");
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(place + "/marker"));
}

} // namespace
