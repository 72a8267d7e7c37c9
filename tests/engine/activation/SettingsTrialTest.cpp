// An activation on trial: the old state comes back without an answer, stays replaced when kept,
// and a second trial is refused while the first waits for its answer; on an adapter kept in a
// checkpoint of its service, that checkpoint rolls the adapter back, is let go on Keep, and a
// refused one starts nothing.
#include "ActivationFixture.h"
#include "WrappedAdaptersPlatform.h"
#include "platform/PlatformError.h"
#include "rollback/PendingRestore.h"

#include <QJsonArray>
#include "settings/IniFile.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QProcess>

namespace quillon {
namespace {

// Prepares a trial whose profile changes the address, the gateway and the computer name, so a test
// can see adapter settings and the host name come back separately. Tests that write another
// profile set the AskToKeep key again after it.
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
        // Set in this process's environment, which a child process inherits by default; that is
        // how the choice of a simulated machine reaches the watcher.
        qputenv("QUILLON_PLATFORM", "sim");
        qputenv("QUILLON_SIM_STATE", dir.filePath("no-machine.json").toUtf8());
        WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.0.0.0|", "GatewayList=10.0.0.1|",
                      "chkComputername=1", "ComputerName=trial-pc"});
        IniFile ini(settingsPath);
        WriteBoolSetting(ini, SettingKey::AskToKeep, true);
        // Not the number the question shows: with 5 set here the tests expect "ask 10". Deadlines
        // further down are reckoned from those 10 seconds.
        WriteIntegerSetting(ini, SettingKey::AskToKeepSeconds, 5);
    }

    // An adapter without an address value gives an empty list, the same as one whose list is
    // empty. Tests that must tell the two apart compare ipAddress itself.
    QStringList AddressesAfter() const
    {
        return After().adapter(kAdapterId)->ipAddress.value_or(QStringList());
    }
};

TEST_F(SettingsTrial, WithoutAnAnswerTheOldSettingsComeBackAndEachGroupSaysSo)
{
    Run();
    // On failure the whole recording is printed, which shows how far the activation came.
    EXPECT_TRUE(view.calls().contains("ask 10")) << qPrintable(view.calls().join('\n'));
    EXPECT_TRUE(state.Restored);
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_EQ(After().hostName, "desk");
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
    // Only what the activation changed is listed.
    for (const ResultRow untouched :
         {ResultRow::DNS, ResultRow::Workgroup, ResultRow::WINS, ResultRow::Printer})
        EXPECT_EQ(view.lastResult(untouched), "") << qPrintable(LabelName(untouched));
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
}

// States the configuration methods cannot express come back exactly: no address at all, a
// default route of metric 0, addresses in another order than the kernel may list them.
TEST_F(SettingsTrial, StatesBeyondTheConfigurationMethodsComeBackExactly)
{
    struct Case {
        const char* name;
        // nullopt means the adapter has no such value at all, which compares unequal to an empty
        // list. A restore that wrote an empty list instead would therefore fail the first case.
        std::optional<QStringList> addresses, masks, gateways, metrics;
    };
    const Case cases[] = {
        {"no IPv4 at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"metric 0", QStringList{"192.0.2.5"}, QStringList{"255.255.255.0"},
         QStringList{"192.0.2.1"}, QStringList{"0"}},
        {"two routes, three addresses", QStringList{"192.0.2.5", "198.51.100.7", "192.0.2.6"},
         QStringList{"255.255.255.0", "255.255.0.0", "255.255.255.0"},
         QStringList{"192.0.2.1", "192.0.2.2"}, QStringList{"5", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference into the fixture's machine, so the values set below are the old state that
        // the next run finds. The check guards against editing another adapter if the fixture's
        // order changes.
        SimAdapter& adapter = machine.adapters.back();
        ASSERT_EQ(adapter.settingId, kAdapterId);
        adapter.ipAddress = c.addresses;
        adapter.ipSubnet = c.masks;
        adapter.defaultIPGateway = c.gateways;
        adapter.gatewayCostMetric = c.metrics;
        // Clears the lines of the case before; otherwise its "Restored green" could stand in for a
        // result this run never wrote.
        view.Reset();
        Run();
        // Kept in a local because the pointer taken from it on the next line points into this
        // state and must not outlive it.
        const SimState machineAfter = After();
        const SimAdapter* after = machineAfter.adapter(kAdapterId);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->ipAddress, c.addresses);
        EXPECT_EQ(after->defaultIPGateway, c.gateways);
        EXPECT_EQ(after->gatewayCostMetric, c.metrics);
        EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
        EXPECT_EQ(view.lastResult(ResultRow::Gateway), "Restored green");
        EXPECT_EQ(state.HadError, false);
    }
}

// The watcher waits for the groups and a margin before the question, and only for the
// question's own time once it is asked.
TEST_F(SettingsTrial, TheWatchersDeadlineIsTheQuestionsOnceItIsAsked)
{
    std::optional<PendingRestore> whileAsking;
    QDateTime asked;
    // Runs from within the recording of the question, before the answer is returned. The pending
    // file is there only until the trial ends, so this is the moment to read it.
    view.DoAfter("ask", [&] {
        asked = QDateTime::currentDateTimeUtc();
        whileAsking = PendingRestoreFile::Default().load();
    });
    Run();
    ASSERT_TRUE(whileAsking);
    const qint64 left = asked.secsTo(whileAsking->deadline);
    EXPECT_GE(left, 8);
    // The file was written before the clock was read, so at most the question's 10 seconds can be
    // left. Any margin still included would exceed that; the lower bound of 8 allows two seconds
    // for a slow write.
    EXPECT_LE(left, 10);
}

// A program killed during its countdown leaves its file behind until its watcher has run; one
// whose watcher is gone as well leaves it for good, and its process id may name another
// program by now. None of them blocks a later trial.
TEST_F(SettingsTrial, ALeftoverPendingFileOfAProgramThatIsGoneBlocksNothing)
{
    QProcess gone;
    QProcess other;
#ifdef _WIN32
    gone.start("cmd.exe", {"/c", "exit"});
    other.start("cmd.exe", {"/c", "pause"});
#else
    gone.start("true");
    // Has to outlast every case below, because the last one needs this process id to belong to a
    // running program.
    other.start("sleep", {"60"});
#endif
    ASSERT_TRUE(gone.waitForStarted());
    // Read while the process is known to have started, since QProcess reports 0 as the id once it
    // has finished.
    const auto gonePid = static_cast<pid_t>(gone.processId());
    ASSERT_TRUE(gone.waitForFinished());
    ASSERT_TRUE(other.waitForStarted());
    const auto reusedPid = static_cast<pid_t>(other.processId());
    MachineSnapshot snapshot;
    snapshot.settingId = kAdapterId;
    // Each entry lacks one of the two things that make a trial block another, a running owner and
    // a deadline still ahead. The first has 60 seconds left but a dead owner, the last a running
    // owner but a deadline an hour past, and the middle one has neither.
    const struct {
        const char* name;
        pid_t owner;
        int secondsLeft;
    } leftovers[] = {
        {"killed during its countdown", gonePid, 60},
        {"watcher gone too", gonePid, -3600},
        {"its process id reused", reusedPid, -3600},
    };
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        // Saved anew for each case, because the run before it has removed the file.
        ASSERT_TRUE(PendingRestoreFile::Default().save(
            {snapshot, QDateTime::currentDateTimeUtc().addSecs(leftover.secondsLeft),
             leftover.owner, PendingRestore::NewNonce()}));
        view.Reset();
        Run();
        EXPECT_TRUE(view.calls().contains("ask 10")) << qPrintable(view.calls().join('\n'));
        EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
        EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
    }
    // Ended only after the loop, so that the reused id stays valid through the last case.
    other.kill();
    other.waitForFinished();
}

TEST_F(SettingsTrial, AHostNameOfMoreLabelsAndOver15CharactersComesBackWhole)
{
    // The first label alone has 17 characters. Cut to 15 the name would come back as
    // "reception-desk-", cut at the first dot as "reception-desk-01"; the comparison catches both.
    machine.hostName = "reception-desk-01.office.example";
    Run();
    EXPECT_EQ(After().hostName, "reception-desk-01.office.example");
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
}

TEST_F(SettingsTrial, TheDesktopsProxyComesBackExactlyAndAnUntickedOneIsNotListed)
{
    // The http server is filled in although the mode is "auto", and other fields are empty. The
    // whole object is compared at the end, so values the mode does not call for must come back as
    // well.
    const QJsonObject home{{"mode", "auto"},      {"http", "old.example:8080"},
                           {"https", ""},         {"ftp", ""},
                           {"socks", ""},         {"sameForAll", true},
                           {"directHosts", QJsonArray{"localhost", "::1"}},
                           {"autoConfigUrl", "http://wpad.home.example/wpad.dat"}};
    machine.desktopProxy = home;
    Run();
    // This first run uses the profile from SetUp, which does not tick the proxy, so its row must
    // stay without a result.
    EXPECT_EQ(view.lastResult(ResultRow::Proxy), "");

    WriteProfile({"chkProxy=1", "ProxyMode=1", "ProxyServer=http=proxy.example:3128"});
    // The trial's keys are written again after the new profile, in the same order as in SetUp, so
    // the second run asks its question too.
    IniFile ini(settingsPath);
    WriteBoolSetting(ini, SettingKey::AskToKeep, true);
    WriteIntegerSetting(ini, SettingKey::AskToKeepSeconds, 5);
    view.Reset();
    Run();
    ASSERT_EQ(CallsOf("SetProxy").size(), 2) << "applied, then put back";
    EXPECT_EQ(After().desktopProxy, home);
    EXPECT_EQ(view.lastResult(ResultRow::Proxy), "Restored green");
}

// The adapter's IPv6 is kept in the pending file beside the rest and comes back exactly, or
// stays as the profile made it when kept; an unticked IPv6 group is not listed.
TEST_F(SettingsTrial, TheAdaptersIpv6ComesBackExactlyOrStaysWhenKept)
{
    // Two addresses with different prefix lengths, the numerically higher one first, and a metric
    // of 7: a restore that sorted the addresses or filled in a usual prefix or metric would not
    // compare equal.
    const Ipv6State before{Ipv6Mode::Manual,
                           {{"2001:db8:9::9", 64, std::nullopt, AddressFamily::Ipv6},
                            {"2001:db8:8::8", 48, std::nullopt, AddressFamily::Ipv6}},
                           {{"fe80::1", 7}},
                           {"2001:db8:9::53"}};
    machine.adapter(kAdapterId)->ipv6 = before;
    Run();
    EXPECT_EQ(view.lastResult(ResultRow::IPv6), "");

    WriteProfile({"chkIPv6=1", "IPv6Method=manual", "IPv6List=2001:db8:1::5/64|",
                  "IPv6Gateway=2001:db8:1::1", "IPv6GatewayMetric=20"});
    IniFile ini(settingsPath);
    WriteBoolSetting(ini, SettingKey::AskToKeep, true);
    WriteIntegerSetting(ini, SettingKey::AskToKeepSeconds, 5);
    // The same profile is run with both answers, so the two outcomes differ only by the answer
    // given.
    for (const KeepAnswer answer : {KeepAnswer::Restore, KeepAnswer::Keep}) {
        SCOPED_TRACE(answer == KeepAnswer::Keep ? "kept" : "not kept");
        view.Reset();
        view.SetKeepAnswer(answer);
        std::optional<PendingRestore> whileAsking;
        // Loaded while the question is open, to see what a watcher would restore from if the
        // program ended now.
        view.DoAfter("ask", [&] { whileAsking = PendingRestoreFile::Default().load(); });
        Run();
        ASSERT_TRUE(whileAsking);
        EXPECT_EQ(whileAsking->snapshot.adapter.ipv6, before);
        // The profile ticks IPv6 alone, so the file must name that group and no other.
        EXPECT_EQ(whileAsking->snapshot.groups, std::vector<RestoredGroup>{RestoredGroup::Ipv6});
        const Ipv6State after = After().adapter(kAdapterId)->ipv6;
        // The address shows that the profile's value stayed, and "OK green" that no restore wrote
        // over the row's result.
        if (answer == KeepAnswer::Keep) {
            EXPECT_EQ(after.addresses.front().address, "2001:db8:1::5");
            EXPECT_EQ(view.lastResult(ResultRow::IPv6), "OK green");
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(view.lastResult(ResultRow::IPv6), "Restored green");
        }
        // Puts the old state back for the next answer, so the second turn does not depend on what
        // the first one did to the machine.
        machine.adapter(kAdapterId)->ipv6 = before;
    }
}

TEST_F(SettingsTrial, KeptSettingsStayAndNothingWaitsAnyMore)
{
    view.SetKeepAnswer(KeepAnswer::Keep);
    Run();
    EXPECT_FALSE(state.Restored);
    // This address comes from the profile in SetUp; the old one was 192.168.1.20.
    EXPECT_EQ(AddressesAfter(), QStringList{"10.0.0.5"});
    EXPECT_EQ(After().hostName, "trial-pc");
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
}

TEST_F(SettingsTrial, ACommandLineTrialWithAFailedGroupRestoresAtOnce)
{
    // Makes the simulated EnableStatic answer 65, which this trial has to count as a failed group.
    machine.scriptedResults[QStringLiteral("EnableStatic")] = {65};
    // Asks for the trial through the request rather than the settings file. With a failed group
    // there is nothing worth asking about, so the old state must return without the question.
    trialSeconds = 20;
    Run();
    EXPECT_FALSE(view.calls().join('\n').contains("ask ")) << "asked although a group failed";
    EXPECT_TRUE(state.Restored);
    EXPECT_EQ(After().hostName, "desk");
}

TEST_F(SettingsTrial, AnActivationBrokenOffMidwayRestoresAtOnce)
{
    machine.nameServerListError = 1;
    // The WINS group is added to the usual profile because it is the one that fails here. The
    // address and the computer name are changed before that, so there is something to restore when
    // the activation breaks off.
    WriteProfile({"chkIP=1", "IPradio=1", "IPList=10.0.0.5:255.0.0.0|", "GatewayList=10.0.0.1|",
                  "chkComputername=1", "ComputerName=trial-pc", "chkWINS=1",
                  "WINSList=10.0.0.7|10.0.0.8|10.0.0.9|"});
    IniFile ini(settingsPath);
    WriteBoolSetting(ini, SettingKey::AskToKeep, true);
    // The number of seconds is not set again, as the question must not come up in this run.
    Run();
    EXPECT_FALSE(view.calls().join('\n').contains("ask "))
        << "asked after the activation broke off";
    EXPECT_TRUE(state.Restored);
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_EQ(After().hostName, "desk");
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
    // The failed row keeps its error: the restore writes results only to rows whose groups it
    // brings back.
    EXPECT_TRUE(view.lastResult(ResultRow::WINS).startsWith("Error"))
        << qPrintable(view.lastResult(ResultRow::WINS));
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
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
    // A running owner and a deadline 60 seconds ahead together mean that a trial is still waiting
    // for its answer. The leftover cases above each lack one of the two and block nothing.
    ASSERT_TRUE(PendingRestoreFile::Default().save(
        {snapshot, QDateTime::currentDateTimeUtc().addSecs(60),
         static_cast<pid_t>(other.processId()), PendingRestore::NewNonce()}));
    Run();
    // Ended only after the run, since a dead owner would make the file a leftover and the new
    // trial would go ahead.
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_TRUE(view.lastResult(ResultRow::IP).startsWith("Error"))
        << qPrintable(view.lastResult(ResultRow::IP));
}

// Shared by the adapters and checkpoints of one test: the test sets how they behave and reads back
// from calls what was asked of them, in order. It does not own the machine, which must be set
// before a checkpoint is taken because the checkpoint copies the machine's state at once.
struct CheckpointService {
    SimPlatform* machine = nullptr;
    bool refuse = false;
    bool rollBackWorks = true;
    QStringList calls;
};

// Puts the simulated adapters back as they were when it was taken.
class SimAdaptersCheckpoint : public AdapterCheckpoint {
public:
    explicit SimAdaptersCheckpoint(CheckpointService& service)
        : service_(service), taken_(service.machine->state())
    {
    }
    void RollBackAfter(int seconds) override { service_.calls << QString("after %1").arg(seconds); }
    void Keep() override { service_.calls << "keep"; }
    bool RollBack() override
    {
        // Noted before the outcome is decided, so a rollback that fails is listed too.
        service_.calls << "rollback";
        if (!service_.rollBackWorks)
            return false;
        SimState now = service_.machine->state();
        // Only the adapters are put back into the current state. The host name stays as the
        // activation left it, so a test that finds the old one knows it came from the snapshot.
        now.adapters = taken_.adapters;
        service_.machine->setState(now);
        return true;
    }

private:
    CheckpointService& service_;
    SimState taken_;
};

// A simulated adapter whose service keeps checkpoints.
class CheckpointedAdapter : public AdapterConfig {
public:
    // Owns the wrapped adapter and passes everything but the checkpoint on to it, so the calls
    // still reach the simulated machine and can be counted there.
    CheckpointedAdapter(std::unique_ptr<AdapterConfig> inner, CheckpointService& service)
        : inner_(std::move(inner)), service_(service)
    {
    }
    std::unique_ptr<AdapterCheckpoint> TakeCheckpoint(int rollbackSeconds) override
    {
        // Noted before the refusal, so a refused attempt leaves its line in calls as well.
        service_.calls << QString("take %1").arg(rollbackSeconds);
        if (service_.refuse)
            throw PlatformError("a checkpoint of that device exists already");
        return std::make_unique<SimAdaptersCheckpoint>(service_);
    }
    QString SettingID() const override { return inner_->SettingID(); }
    QString MACAddress() const override { return inner_->MACAddress(); }
    QString ServiceName() const override { return inner_->ServiceName(); }
    AdapterName Name() const override { return inner_->Name(); }
    bool IPEnabled() const override { return inner_->IPEnabled(); }
    bool DHCPEnabled() const override { return inner_->DHCPEnabled(); }
    AdapterState ReadState() const override { return inner_->ReadState(); }
    QString WINSPrimaryServer() const override { return inner_->WINSPrimaryServer(); }
    QString WINSSecondaryServer() const override { return inner_->WINSSecondaryServer(); }
    ResultCode EnableStatic(const QStringList& addresses, const QStringList& masks) override
    {
        return inner_->EnableStatic(addresses, masks);
    }
    ResultCode SetGateways(const QStringList& gateways,
                           const std::optional<QStringList>& metrics) override
    {
        return inner_->SetGateways(gateways, metrics);
    }
    ResultCode EnableDHCP() override { return inner_->EnableDHCP(); }
    ResultCode SetDNSServerSearchOrder(const std::optional<QStringList>& servers) override
    {
        return inner_->SetDNSServerSearchOrder(servers);
    }
    ResultCode SetDNSDomain(const QString& domain) override { return inner_->SetDNSDomain(domain); }
    ResultCode SetWINSServer(const QString& primary, const QString& secondary) override
    {
        return inner_->SetWINSServer(primary, secondary);
    }

private:
    std::unique_ptr<AdapterConfig> inner_;
    CheckpointService& service_;
};

// An adapter whose service keeps checkpoints (NetworkManager): the adapter's groups come back
// through the checkpoint, never through the snapshot (which would write the old values into the
// adapter's connection); the rest still comes back from the snapshot.
class CheckpointTrial : public SettingsTrial {
protected:
    void RunWithCheckpoints()
    {
        // Assigned to the fixture's member and not kept in a local, because the tests look at the
        // machine after this function has returned. The service gets its pointer before the
        // activation starts, in time for the first checkpoint.
        sim = std::make_unique<SimPlatform>(machine);
        service.machine = sim.get();
        WrappedAdaptersPlatform platform(*sim, [&](std::unique_ptr<AdapterConfig> adapter) {
            return std::make_unique<CheckpointedAdapter>(std::move(adapter), service);
        });
        RunActivation(platform, view, state, Request());
    }

    CheckpointService service;
};

TEST_F(CheckpointTrial, WithoutAnAnswerTheCheckpointRollsTheAdapterBackAndTheSnapshotTheRest)
{
    RunWithCheckpoints();
    // Before the question its own time is the question's and a margin.
    EXPECT_EQ(service.calls, (QStringList{"take 320", "after 20", "rollback"}));
    // The one call is the profile's own. A restore through the snapshot would have added a second,
    // even though the addresses would look right either way.
    EXPECT_EQ(CallsOf("EnableStatic").size(), 1) << "the snapshot put the addresses back too";
    EXPECT_EQ(AddressesAfter(), QStringList{"192.168.1.20"});
    EXPECT_EQ(After().hostName, "desk");
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Restored green");
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
    EXPECT_TRUE(state.Restored);
    EXPECT_FALSE(state.HadError);
}

TEST_F(CheckpointTrial, AFailedRollbackShowsTheAdapterGroupsNotRestored)
{
    // The rollback now reports failure and leaves the adapters as the profile made them.
    service.rollBackWorks = false;
    RunWithCheckpoints();
    EXPECT_EQ(view.lastResult(ResultRow::IP), "Not restored red");
    EXPECT_EQ(view.lastResult(ResultRow::Gateway), "Not restored red");
    // The host name does not depend on the checkpoint, so it comes back even though the adapter's
    // groups do not.
    EXPECT_EQ(view.lastResult(ResultRow::Computername), "Restored green");
    EXPECT_TRUE(state.HadError);
}

TEST_F(CheckpointTrial, KeepLetsGoOfTheCheckpoint)
{
    view.SetKeepAnswer(KeepAnswer::Keep);
    RunWithCheckpoints();
    // The full list is compared, so a rollback after the answer would show up as an extra entry.
    EXPECT_EQ(service.calls, (QStringList{"take 320", "after 20", "keep"}));
    EXPECT_EQ(AddressesAfter(), QStringList{"10.0.0.5"});
    EXPECT_FALSE(state.Restored);
}

TEST_F(CheckpointTrial, ARefusedCheckpointStartsNothing)
{
    service.refuse = true;
    RunWithCheckpoints();
    // The checkpoint comes before the first change, so a refusal must leave both the adapter and
    // the host name untouched, with the reason shown as an error in the address row.
    EXPECT_TRUE(CallsOf("EnableStatic").isEmpty());
    EXPECT_EQ(After().hostName, "desk");
    EXPECT_TRUE(view.lastResult(ResultRow::IP).startsWith("Error"))
        << qPrintable(view.lastResult(ResultRow::IP));
    EXPECT_FALSE(QFile::exists(PendingRestoreFile::Default().path()));
}

} // namespace
} // namespace quillon
