// An activation on trial: the old state comes back without an answer, stays replaced when kept,
// and a second trial is refused while the first waits for its answer.
#include "ActivationFixture.h"
#include "rollback/PendingRestore.h"
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QProcess>

namespace quillon {
namespace {

class SettingsTrial : public ActivationFixture {
protected:
    void SetUp() override
    {
        // The watcher this starts must never reach the real machine: it gets a simulated one
        // without a state file, on which a restore changes nothing.
        qputenv("XDG_RUNTIME_DIR", dir.filePath("runtime").toUtf8());
#ifdef _WIN32
        // There the pending file lives in the temporary folder.
        QDir().mkpath(dir.filePath("runtime"));
        qputenv("TMP", QDir::toNativeSeparators(dir.filePath("runtime")).toUtf8());
#endif
        qputenv("QUILLON_PLATFORM", "sim");
        qputenv("QUILLON_SIM_STATE", dir.filePath("no-machine.json").toUtf8());
        WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.0.0.0|", "GatewayList=10.0.0.1|",
                      "chkComputername=1", "ComputerName=trial-pc"});
        IniFile ini(settingsPath);
        WriteBoolSetting(ini, SettingKey::AskToKeep, true);
        WriteIntegerSetting(ini, SettingKey::AskToKeepSeconds, 5);
    }

    QStringList AddressesAfter() const
    {
        return After().adapter(kAdapterId)->ipAddress.value_or(QStringList());
    }
};

TEST_F(SettingsTrial, WithoutAnAnswerTheOldSettingsComeBackAndEachGroupSaysSo)
{
    Run();
    EXPECT_TRUE(view.calls().contains("ask 10")) << qPrintable(view.calls().join('\n'));
    EXPECT_TRUE(state.Restored);
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_EQ(After().hostName, "desk");
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
    EXPECT_FALSE(QFile::exists(PendingRestore::DefaultPath()));
}

TEST_F(SettingsTrial, KeptSettingsStayAndNothingWaitsAnyMore)
{
    view.SetKeepAnswer(KeepAnswer::Keep);
    Run();
    EXPECT_FALSE(state.Restored);
    EXPECT_EQ(AddressesAfter(), QStringList{"10.0.0.5"});
    EXPECT_EQ(After().hostName, "trial-pc");
    EXPECT_FALSE(QFile::exists(PendingRestore::DefaultPath()));
}

TEST_F(SettingsTrial, ACommandLineTrialWithAFailedGroupRestoresAtOnce)
{
    machine.scriptedResults[QStringLiteral("EnableStatic")] = {65};
    state.TrySeconds = 20;
    Run();
    EXPECT_FALSE(view.calls().join('\n').contains("ask ")) << "asked although a group failed";
    EXPECT_TRUE(state.Restored);
    EXPECT_EQ(After().hostName, "desk");
}

TEST_F(SettingsTrial, IsRefusedWhileAnotherWaitsForItsAnswer)
{
    QProcess other;
#ifdef _WIN32
    // Waits for a key on its standard input, which stays open.
    other.start("cmd.exe", {"/c", "pause"});
#else
    other.start("sleep", {"60"});
#endif
    ASSERT_TRUE(other.waitForStarted());
    MachineSnapshot snapshot;
    snapshot.settingId = kAdapterId;
    ASSERT_TRUE((PendingRestore{snapshot, QDateTime::currentDateTimeUtc().addSecs(60),
                                static_cast<pid_t>(other.processId())})
                    .save(PendingRestore::DefaultPath()));
    Run();
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_TRUE(view.lastResult(ResultRow::IP).startsWith("Error"))
        << qPrintable(view.lastResult(ResultRow::IP));
}

} // namespace
} // namespace quillon
