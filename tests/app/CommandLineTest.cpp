/*
 * Runs the program with real argument lists and checks what a shell or script would see: the exit
 * status, both output streams, the settings file and the calls made to the simulated machine.
 * Every test builds its own QuillonWorld, writes the settings it needs before the run and compares
 * afterwards, so the tests can run in any order. The first half covers runs that must stop without
 * applying anything, the second half activations that go through to their last line.
 */
#include "QuillonProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Also the status when the number is missing or malformed, or when there is no settings file to
// look in.
constexpr int kNoSuchProfileStatus = 2;
constexpr int kNoDisplayStatus = 4;

struct Refused {
    // Becomes the last part of the test's name, so it must be unique in its list and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    QStringList arguments;
};

class RefusedProfileTest : public ::testing::TestWithParam<Refused> { };

TEST_P(RefusedProfileTest, EndsAtOnceWithNothingApplied)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);
    // Read back after writing, so that the later comparison is between two reads of the same file.
    const QByteArray before = world.Settings();

    const auto run = world.Run(GetParam().arguments, 10000);

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kNoSuchProfileStatus);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_EQ(world.Settings(), before) << "settings.ini was written";
    EXPECT_TRUE(world.MachineCalls().isEmpty());
}

// Other tests here activate profile 0 of the same settings, so "00" is refused for its spelling
// and not because the profile is absent. Both -a and -as are covered, since neither may fall back
// to a plain start.
INSTANTIATE_TEST_SUITE_P(CommandLine, RefusedProfileTest,
                         ::testing::Values(Refused{"LeadingZero", {"-a", "00"}},
                                           Refused{"NoSuchSection", {"-a", "2"}},
                                           Refused{"NoNumber", {"-a"}},
                                           Refused{"NotAnInteger", {"-as", "Office"}},
                                           Refused{"SilentNoSuchSection", {"-as", "5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, AnOverlongProfileArgumentIsCutInTheMessage)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    // Linux with 4 KiB pages takes at most 131072 bytes for one argument, terminator included, so
    // this one is close to the longest with which the program can still be started.
    const auto run = world.Run({"-a", QString(131000, u'7')});

    EXPECT_EQ(run.exitCode, kNoSuchProfileStatus);
    EXPECT_LT(run.err.size(), 400) << "the argument was repeated whole";
    // The message gives the length in place of the text that was cut.
    EXPECT_TRUE(run.err.contains("131000 characters")) << run.err.constData();
}

TEST(CommandLine, AMissingSettingsFileIsNamedAsMissing)
{
    // No settings are written in this world. The status is the same as for an unknown number, so
    // only the wording can tell the user which of the two happened.
    QuillonWorld world;

    const auto run = world.Run({"-a", "9"}, 10000);

    EXPECT_EQ(run.exitCode, kNoSuchProfileStatus);
    EXPECT_TRUE(run.err.contains("there is no ")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("settings.ini")) << run.err.constData();
    EXPECT_FALSE(run.err.contains("no profile")) << run.err.constData();
}

struct WithoutDisplay {
    const char* name;
    QStringList arguments;
    int exitCode;
    QByteArray out; // what standard output starts with
    QByteArray err; // a part of standard error; empty: nothing may be written there
};

class WithoutDisplayTest : public ::testing::TestWithParam<WithoutDisplay> { };

// Over SSH (no DISPLAY, no WAYLAND_DISPLAY, no platform chosen) nothing may wait for a window
// that nobody sees.
TEST_P(WithoutDisplayTest, EndsAtOnceAndTouchesNothing)
{
    QuillonWorld world;
    world.LeaveThePlatformUnchosen();
    // Started before the process, so the limit of one second below includes its start and end.
    QElapsedTimer clock;
    clock.start();

    const auto run = world.Run(GetParam().arguments, 10000);

    EXPECT_TRUE(run.finished);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.constData();
    // Only the beginning is compared, which leaves the help free to print more below its usage
    // line.
    EXPECT_TRUE(run.out.startsWith(GetParam().out)) << run.out.constData();
    if (GetParam().err.isEmpty())
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    else
        EXPECT_TRUE(run.err.contains(GetParam().err)) << run.err.constData();
    // This world was given no settings, so anything found here was written by the run.
    EXPECT_TRUE(world.Settings().isEmpty()) << "settings.ini was written";
    EXPECT_FALSE(world.WaitForRuntimeFile(".lock", 0)) << "the single-instance lock was taken";
}

// QUILLON_VERSION must be a string literal, as the compiler joins it with its neighbours. "-h" is
// the hidden start and not the help, and "-A" is not "-a": it counts as a plain start and ends
// with the display status, not with that of a refused profile.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, WithoutDisplayTest,
    ::testing::Values(
        WithoutDisplay{"Help", {"--help"}, 0, "Usage: quillon [-a N | -as N | -h]\n", ""},
        WithoutDisplay{"Version", {"--version"}, 0, "Quillon " QUILLON_VERSION "\n", ""},
        WithoutDisplay{"PlainStart", {}, kNoDisplayStatus, "", "no display"},
        WithoutDisplay{"Hidden", {"-h"}, kNoDisplayStatus, "", "no display"},
        WithoutDisplay{"UnknownFirstArgument", {"-A", "1"}, kNoDisplayStatus, "", "no display"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineActivation, SilentRunPrintsFinalWordsWritesLastActiveAndExitsZero)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    const auto run = world.Run({"-as", "0"});

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Compared whole, so a changed order of the rows or an extra line fails too.
    EXPECT_EQ(run.out, "IP + Subnet Mask: OK\nDefault Gateway: OK\nDNS Server: OK\nDone\n");
    EXPECT_TRUE(world.Settings().contains("LastActive=0"));
    EXPECT_FALSE(world.MachineCalls().isEmpty());
}

// The IPv6 group has a row of its own: a line in the terminal's words and an entry in --json,
// applied, and failed for a method this version does not know.
TEST(CommandLineActivation, TheIpv6RowIsNamedInTheWordsAndTheJson)
{
    struct Case {
        const char* keys;
        int exitCode;
        const char* word;
    };
    for (const Case& c : {Case{"IPv6Method=manual\nIPv6List=2001:db8::5/64|\nIPv6Gateway=fe80::1\n"
                               "IPv6DNSList=2001:db8::53|\n",
                               0, "OK"},
                          Case{"IPv6Method=later\n", 1, "Unknown IPv6 method"}}) {
        QuillonWorld world;
        // The case's keys are appended last and so fall into section [0], the one still open.
        world.WriteSettings(QByteArray("[Settings]\nLanguage=en\n[Device0]\nSettingID={sim0}\n"
                                       "[0]\nname=Dual\nDeviceID=0\nchkIPv6=1\n")
                            + c.keys);

        const auto words = world.Run({"-as", "0"});
        const auto json = world.Run({"-as", "0", "--json"});

        EXPECT_EQ(words.exitCode, c.exitCode) << words.err.constData();
        EXPECT_EQ(words.out, QByteArray("IPv6: ") + c.word + "\nDone\n") << words.err.constData();
        const QJsonArray results = QJsonDocument::fromJson(json.out).object()["results"].toArray();
        // chkIPv6 is the only group ticked, so exactly one result may come.
        ASSERT_EQ(results.size(), 1) << json.out.constData();
        EXPECT_EQ(results[0]["group"].toString(), "ipv6");
        EXPECT_EQ(results[0]["word"].toString(), c.word);
        // Only zero or nonzero is compared; the failing code's value is left open.
        EXPECT_EQ(results[0]["code"].toInt() == 0, c.exitCode == 0) << json.out.constData();
    }
}

// As under su, sudo or cron: no XDG_RUNTIME_DIR. Nothing went wrong, so nothing on stderr.
TEST(CommandLineActivation, AHeadlessRunWithoutASessionIsQuiet)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);
    // The folder is deleted with this object, which therefore has to outlive the run.
    const QTemporaryDir temporary;
    world.UseTemporaryFolderOnly(temporary.path());

    const auto run = world.Run({"-as", "0"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.endsWith("Done\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
}

TEST(CommandLineActivation, AnErrorStillEndsHeadlessWithStatusOne)
{
    for (const char* mode : {"-a", "-as"}) {
        // A new world for each mode, so the second run does not start from what the first one
        // applied.
        QuillonWorld world;
        world.WriteSettings(kTwoProfiles);

        const auto run = world.Run({mode, "1"});

        EXPECT_TRUE(run.finished) << mode << ": nobody can click OK without a screen";
        EXPECT_EQ(run.exitCode, 1) << mode;
        // A group that fails does not stop those after it: the gateway and DNS rows are still
        // applied, and the error shows in the status.
        EXPECT_EQ(run.out, "IP + Subnet Mask: Invalid\nDefault Gateway: OK\nDNS Server: OK\nDone\n")
            << mode;
    }
}

TEST(CommandLineActivation, ActivateWithoutErrorsAlsoEndsHeadless)
{
    QuillonWorld world;
    world.WriteSettings(kTwoProfiles);

    // The extra argument after the number must not turn the activation into an error.
    const auto run = world.Run({"-a", "0", "ignored"});

    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.endsWith("Done\n"));
}

} // namespace
