/*
 * Starts a separate program that writes to a settings file, kills it at varying moments and checks
 * that the file then holds one complete version. The file is not reset between kills, so each
 * writer goes on from what the last one left.
 */
#include "settings/IniFile.h"

#include "TestFiles.h"
#include "WriteLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

namespace quillon {
namespace {

using test::FileBytes;

// Many sections before the one that changes, so that each write has real work to do.
QByteArray Prefix()
{
    QByteArray prefix = "; kept as it is\n";
    for (int i = 0; i < 200; ++i)
        prefix += "[Device" + QByteArray::number(i) + "]\nCaption=[00000001] adapter "
            + QByteArray::number(i) + "\n\n";
    return prefix;
}

// argv only points into the encoded path, so file has to live until the spawn call returns. A
// failed start gives -1.
pid_t StartWriteLoop(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    char* const argv[] = {const_cast<char*>(SETTINGS_WRITE_LOOP),
                          const_cast<char*>(file.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, SETTINGS_WRITE_LOOP, nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

class KillDuringWriteTest : public ::testing::Test, protected test::SettingsFolderFixture { };

TEST_F(KillDuringWriteTest, AKilledWriterLeavesTheOldOrTheNewFile)
{
    const QByteArray prefix = Prefix();
    const QByteArray start = prefix + test::kLoopSection + "value=start\n";
    test::PutFile(settingsPath(), start);
    // A fixed seed repeats the same series of delays in each run.
    std::mt19937 random(12345);
    int roundsSeen = 0;
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t pid = StartWriteLoop(settingsPath());
        ASSERT_GT(pid, 0);
        // Waits from 2000 to 31999 microseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the process makes sure that the writer is gone before the file is read.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        const QByteArray bytes = FileBytes(settingsPath());
        const QString value = IniFile(settingsPath()).readString("Loop", "value", {});
        if (value == "start") {
            EXPECT_EQ(bytes, start);
            continue;
        }
        // The round number follows the first five characters of the part before the colon. The
        // full value is rebuilt from it, so a value cut short does not match.
        const int round = value.section(':', 0, 0).mid(5).toInt();
        ASSERT_EQ(bytes,
                  prefix + test::kLoopSection + "value=" + test::LoopValue(round).toUtf8() + "\n")
            << "after kill " << kill;
        ++roundsSeen;
    }
    // Without this, the test could pass on the untouched start file alone.
    EXPECT_GT(roundsSeen, 0) << "no write finished before a kill";
}

} // namespace
} // namespace quillon
