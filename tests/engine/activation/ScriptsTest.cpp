/*
 * Checks the script steps of an activation at two levels. The first tests call the path, text and
 * wait helpers and the two script runners directly, with a shell that starts nothing; the
 * ScriptGroups tests write a profile, run an activation and read the recorded lines and the
 * started files. The before and after scripts share one result row, so lastResult tells only how
 * the later step ended. The waits run in real time, so their bounds leave room for a slow machine.
 */
#include "engine/Scripts.h"
#include "ActivationFixture.h"
#include "engine/ActivationProgress.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace quillon {
namespace {

TEST(Scripts, RelativeUnlessDriveShareOrRoot)
{
    // A drive letter counts even with nothing after it ("c:") and a double backslash marks a
    // share, but a single leading backslash still counts as relative, unlike a leading slash.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"a", true},
        {"/", false},
        {"scripts/before.sh", true},
        {"scripts\\before.cmd", true},
        {"C:\\scripts\\before.cmd", false},
        {"c:", false},
        {"\\\\server\\share\\before.cmd", false},
        {"\\single.cmd", true},
        {"/usr/local/bin/before.sh", false},
        {"./before.sh", true},
    };
    for (const auto& [path, relative] : cases)
        EXPECT_EQ(IsRelativePath(QString::fromUtf8(path)), relative) << path;
}

TEST(Scripts, WaitingTextHasNoBlankBeforeTheUnit)
{
    EXPECT_EQ(WaitingText(5), QStringLiteral("Wait: 5sec"));
    EXPECT_EQ(WaitingText(0), QStringLiteral("Wait: 0sec"));
}

TEST(Scripts, WaitOfNothingReturnsAtOnce)
{
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    WaitWithMessages(0);
    WaitWithMessages(-1000);
    EXPECT_FALSE(timerRan); // no event loop ran
}

TEST(Scripts, WaitProcessesEventsUntilItsTime)
{
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    WaitWithMessages(150);
    EXPECT_TRUE(timerRan);
    // The bound lies 10 ms under the wait, because a timer may fire slightly early.
    EXPECT_GE(clock.elapsed(), 140);
}

TEST(Scripts, WaitEndsAtOnceWhenTheApplicationQuits)
{
    qint64 waited = -1;
    // The wait has to start inside exec(), because quit() only ends loops that are running. It
    // asks for ten minutes and must be back within one, so a wait that missed the quit cannot
    // pass.
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        WaitWithMessages(600'000);
        waited = clock.elapsed();
    });
    QTimer::singleShot(50, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    ASSERT_GE(waited, 0);
    EXPECT_LT(waited, 60'000);
}

// Starts every file as another account, as a program restarted under the stored account does.
class ShellOfTheRestartingUser : public Shell {
public:
    StartOutcome StartFile(const QString&) override
    {
        return {StartOutcome::Failure::None, {}, QStringLiteral("alice")};
    }
    bool OpenAddress(const QString&) override { return false; }
};

TEST(Scripts, AScriptRunAsTheRestartingUserNamesThatUserInItsRow)
{
    struct Case {
        const char* scripts;
        ProfileScript before;
        ProfileScript after;
    };
    const Case cases[] = {
        {"before only", {QStringLiteral("/b.sh"), 0}, {}},
        {"after only", {}, {QStringLiteral("/a.sh"), 0}},
        {"both", {QStringLiteral("/b.sh"), 0}, {QStringLiteral("/a.sh"), 0}},
    };
    for (const Case& c : cases) {
        ActivationState state;
        RecordingView view(state);
        ActivationProgress progress(view, state, StartMode::Normal);
        ShellOfTheRestartingUser shell;
        const ScriptStart before = RunBeforeScript(progress, shell, c.before);
        // Takes the start of the before script as well: with "before only" this call has no script
        // of its own, yet the row must still name alice afterwards.
        RunAfterScript(progress, shell, c.after, before);
        EXPECT_EQ(view.lastResult(ResultRow::Script), "OK (as alice) green") << c.scripts;
        EXPECT_FALSE(state.HadError) << c.scripts;
    }
}

class ScriptGroups : public ActivationFixture { };

TEST_F(ScriptGroups, BothPathsEmptyPauseBeforeAndNoPauseAfter)
{
    WriteProfile({"chkScript=1", "ScriptDelayBefore=1", "ScriptDelayAfter=9"});
    QElapsedTimer clock;
    clock.start();
    Run();
    EXPECT_GE(clock.elapsed(), 950);
    // The limit equals the pause after, so a run that waited those nine seconds as well as the one
    // before would exceed it.
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_EQ(view.callsStartingWith("result lblScriptResult"),
              QStringList({"result lblScriptResult OK green", "result lblScriptResult OK green"}));
    EXPECT_EQ(view.callsStartingWith("text lblScriptResult"),
              QStringList{"text lblScriptResult Wait: 1sec"});
    EXPECT_TRUE(After().startedFiles.isEmpty());
}

TEST_F(ScriptGroups, RelativePathStartsFromTheSettingsFolderAbsoluteUnchanged)
{
    const QString before = CreateFile("scripts/before.sh");
    const QString after = CreateFile("elsewhere/after.sh");
    WriteProfile({"chkScript=1", "ScriptPath=scripts/before.sh", "ScriptPath2=" + after,
                  "ScriptDelayAfter=0"});
    Run();
    EXPECT_EQ(After().startedFiles, QStringList({before, after}));
    // A pause of 0 still writes its text, once for each script. The profile sets no
    // ScriptDelayBefore, which shows as 0 too.
    EXPECT_EQ(view.callsStartingWith("text lblScriptResult"),
              QStringList({"text lblScriptResult Wait: 0sec", "text lblScriptResult Wait: 0sec"}));
    EXPECT_EQ(view.lastResult(ResultRow::Script), "OK green");
    EXPECT_FALSE(state.HadError);
}

TEST_F(ScriptGroups, ScriptThatCannotStartShowsErrorAndTheActivationGoesOn)
{
    WriteProfile({"chkScript=1", "ScriptPath=missing.sh", "chkDNS=1", "DNSradio=0"});
    Run();
    // Taken by position, because the after step writes to the same row later and lastResult would
    // show that one.
    EXPECT_EQ(view.callsStartingWith("result lblScriptResult").value(0),
              "result lblScriptResult Error red");
    EXPECT_EQ(view.lastResult(ResultRow::DNS), "OK green");
    EXPECT_TRUE(state.HadError);
}

TEST_F(ScriptGroups, AfterScriptWaitsThenStartsAndShowsItsResult)
{
    const QString after = CreateFile("after.sh");
    WriteProfile(
        {"chkScript=1", "ScriptPath2=after.sh", "ScriptDelayAfter=0", "chkDNS=1", "DNSradio=0"});
    Run();
    const QStringList calls = view.calls();
    const qsizetype dns = calls.indexOf("result lblDNSResult OK green");
    // The before step writes the same text when it has no pause, so the last occurrence is the
    // after script's.
    const qsizetype waiting = calls.lastIndexOf("text lblScriptResult Wait: 0sec");
    // Without this check a missing DNS line, at -1, would let the comparison below pass.
    ASSERT_GE(dns, 0);
    EXPECT_GT(waiting, dns);
    EXPECT_EQ(calls.value(waiting + 1), "result lblScriptResult OK green");
    EXPECT_EQ(After().startedFiles, QStringList{after});
}

} // namespace
} // namespace quillon
