/*
 * Starts real programs through LinuxShell and learns what they received from files they write.
 * Executables report their own folder and arguments, while documents and addresses go to a fake
 * xdg-open placed first on PATH. Since the programs run on their own, their output finishes with
 * the line "end", which the tests wait for before comparing.
 */
#include "platform/linux/LinuxShell.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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

TEST(LinuxShell, OtherFilesGoToTheDesktopOpenerAsOneArgument)
{
    FakeOpener opener;
    TempFolder folder;
    folder.write("notes $(x) and spaces.txt", "text");

    ASSERT_TRUE(LinuxShell().StartFile(folder.path("notes $(x) and spaces.txt")));
    // An argument split at its blanks would be logged on several lines instead of one.
    EXPECT_EQ(opener.arguments(), (folder.path("notes $(x) and spaces.txt") + "\nend\n").toUtf8());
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
    EXPECT_FALSE(shell.StartFile(folder.path("missing.sh")));
    EXPECT_FALSE(shell.StartFile(""));
    EXPECT_FALSE(shell.OpenAddress(""));

    folder.write("notes.txt", "text");
    const QByteArray savedPath = qgetenv("PATH");
    // This folder was never created, so no opener can be found through PATH.
    qputenv("PATH", folder.path("no-bin").toLocal8Bit());
    EXPECT_FALSE(shell.StartFile(folder.path("notes.txt")));
    EXPECT_FALSE(shell.OpenAddress("https://example.org/"));
    qputenv("PATH", savedPath);
}

} // namespace
