#include "QuillonProcess.h"

#include <gtest/gtest.h>

namespace {

constexpr int kNoSuchProfileStatus = 2;

struct Refused {
    const char* name;
    QStringList arguments;
};

class RefusedProfileTest : public ::testing::TestWithParam<Refused> { };

TEST_P(RefusedProfileTest, EndsAtOnceWithNothingApplied)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);
    const QByteArray before = world.Settings();

    const auto run = world.Run(GetParam().arguments, 10000);

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kNoSuchProfileStatus);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_EQ(world.Settings(), before) << "settings.ini was written";
    EXPECT_TRUE(world.MachineCalls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, RefusedProfileTest,
                         ::testing::Values(Refused{"LeadingZero", {"-a", "00"}},
                                           Refused{"NoSuchSection", {"-a", "2"}},
                                           Refused{"NoNumber", {"-a"}},
                                           Refused{"NotAnInteger", {"-as", "Office"}},
                                           Refused{"SilentNoSuchSection", {"-as", "5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineActivation, SilentRunPrintsFinalWordsWritesLastActiveAndExitsZero)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    const auto run = world.Run({"-as", "0"});

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "IP + Subnet Mask: OK\nDefault Gateway: OK\nDNS Server: OK\nDone\n");
    EXPECT_TRUE(world.Settings().contains("LastActive=0"));
    EXPECT_FALSE(world.MachineCalls().isEmpty());
}

TEST(CommandLineActivation, AnErrorStillEndsHeadlessWithStatusOne)
{
    for (const char* mode : {"-a", "-as"}) {
        QuillonWorld world;
        world.WriteSettings(kTwoProfiles);

        const auto run = world.Run({mode, "1"});

        EXPECT_TRUE(run.finished) << mode << ": nobody can click OK without a screen";
        EXPECT_EQ(run.exitCode, 1) << mode;
        EXPECT_EQ(run.out, "IP + Subnet Mask: Invalid\nDefault Gateway: OK\nDNS Server: OK\nDone\n")
            << mode;
    }
}

TEST(CommandLineActivation, ActivateWithoutErrorsAlsoEndsHeadless)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    const auto run = world.Run({"-a", "0", "ignored"});

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.endsWith("Done\n"));
}

} // namespace
