#include "QuillonProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kStartMs = 15000;
const QByteArray kTurnedAway = "a second start was turned away";

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { world.WriteSettings(kTwoProfiles); }

    // A first instance, up and listening.
    std::unique_ptr<QProcess> StartFirst()
    {
        auto first = world.Start({});
        EXPECT_TRUE(world.WaitForRuntimeFile(".socket", kStartMs)) << "first instance not up";
        return first;
    }

    static void Stop(QProcess& process)
    {
        process.kill();
        process.waitForFinished();
    }

    QuillonWorld world;
};

TEST_F(SingleInstanceTest, SecondStartWakesTheFirstAndEndsWithoutApplying)
{
    auto first = StartFirst();
    // Once a knock is answered the first has made its windows (and its own writes) and waits.
    EXPECT_EQ(world.Run({}).exitCode, 0);
    ASSERT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs));
    const QByteArray settingsBefore = world.Settings();

    const auto second = world.Run({"-a", "0"});

    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first was not woken";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(world.Settings(), settingsBefore);
    EXPECT_TRUE(world.MachineCalls().isEmpty()) << "a profile was applied";
    EXPECT_FALSE(second.out.contains("Done"));
    Stop(*first);
}

TEST_F(SingleInstanceTest, KilledFirstInstanceDoesNotBlockTheNextStart)
{
    auto first = StartFirst();
    ::kill(pid_t(first->processId()), SIGKILL);
    first->waitForFinished();
    ASSERT_TRUE(world.WaitForRuntimeFile(".lock", 0)) << "the killed instance left no lock";

    const auto next = world.Run({"-as", "0"});

    EXPECT_TRUE(next.finished);
    EXPECT_EQ(next.exitCode, 0) << next.err.constData();
    EXPECT_TRUE(next.out.contains("Done"));
    EXPECT_FALSE(world.MachineCalls().isEmpty());
}

TEST_F(SingleInstanceTest, UnwritableSettingsAreReportedAndTheProgramStillStarts)
{
    world.MakeSettingsUnwritable();

    auto first = StartFirst();

    EXPECT_EQ(world.Run({}).exitCode, 0);
    EXPECT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first did not keep running";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(first->readAllStandardError().contains("Unable to write to"))
        << "the failed start-up write was not reported";
    Stop(*first);
}

TEST_F(SingleInstanceTest, UpperCaseAStartsNormallyAndAppliesNothing)
{
    auto normal = StartFirst();
    auto upper = world.Start({"-A", "0"});
    // Had "-A" been "-a", the second would have ended at once after waking the first.
    EXPECT_TRUE(WaitForOutput(*normal, kTurnedAway, kStartMs));
    Stop(*normal);

    auto alone = world.Start({"-A", "0"});
    EXPECT_FALSE(alone->waitForFinished(1500)) << "a normal start keeps running";
    EXPECT_TRUE(world.MachineCalls().isEmpty());
    Stop(*alone);
    upper->waitForFinished();
}

} // namespace
