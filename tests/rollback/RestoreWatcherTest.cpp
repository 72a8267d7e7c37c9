// The restore watcher on the simulated machine: it puts the old state back when the program
// that took the snapshot dies before the deadline, and does nothing once that program has
// decided (removed the pending file). It acts on the snapshot it was started for only: in a
// folder of its own, a regular file carrying its nonce, the values of its first reading.
#include "platform/sim/SimPlatform.h"
#include "rollback/PendingRestore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>

namespace quillon {
namespace {

// Same text as the SettingID in the state that SetUp writes, so the snapshot is taken of that
// adapter.
const QString kAdapter = QStringLiteral("{qa0}");
// Stored in the pending file and also handed to the watcher as an argument; the watcher acts only
// on a file whose nonce matches its argument.
const QString kNonce = QStringLiteral("5f1c0e9a7b3d4c2e8a6b1d0f9e7c5a3b");

// Two processes share one folder here: owner_ is a sleep that plays the program which took the
// snapshot, and watcher_ is the real watcher executable. The usual order is snapshot, change,
// start the watcher, kill the owner, read the machine again. The snapshot has to come before the
// change, since it holds the values to bring back.
class RestoreWatcher : public testing::Test {
protected:
    void SetUp() override
    {
        // The mode is set explicitly because the one mkdir gives depends on the umask, and the
        // watcher accepts only 0700 for this folder.
        ASSERT_TRUE(QDir().mkdir(pendingFolder().path()));
        QFile::setPermissions(pendingFolder().path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(statePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"hostName": "before-pc", "workgroup": "BEFORE",
            "adapters": [{"SettingID": "{qa0}", "IPAddress": ["10.1.0.5"],
                          "IPSubnet": ["255.255.255.0"], "DefaultIPGateway": ["10.1.0.1"],
                          "GatewayCostMetric": ["1"], "DNSServerSearchOrder": ["10.1.0.53"],
                          "IPv6": {"mode": "manual", "addresses": ["2001:db8:1::5/64"],
                                   "gateways": [{"address": "fe80::1", "metric": 100}],
                                   "dnsServers": ["2001:db8:1::53"]}}]})");
    }

    // Ends a sleep that is still running and waits for it, so that owner_ can be started again. A
    // test with several cases calls this itself between them. After a plain ::kill the QProcess
    // may still count as running, and the wait settles that too.
    void TearDown() override
    {
        if (owner_.state() != QProcess::NotRunning) {
            owner_.kill();
            owner_.waitForFinished();
        }
    }

    // The snapshot taken now, pending until `seconds` from now, owned by a stand-in process.
    void TakeSnapshotPendingFor(int seconds, bool adapterCheckpointed = false)
    {
        // The snapshot holds whatever the state file says at this moment, so calling this after
        // ChangeTheMachine would record the changed values as the old ones.
        SimPlatform machine(statePath());
        MachineSnapshot snapshot = TakeSnapshot(machine, kAdapter);
        snapshot.adapterCheckpointed = adapterCheckpointed;
        KeepPendingFor(snapshot, seconds);
    }

    // The owner is started before the file is written because the file records its process id. The
    // ASSERTs leave only this helper, so a caller runs on after a failure here.
    void KeepPendingFor(const MachineSnapshot& snapshot, int seconds)
    {
        // 600 seconds outlast the longest wait in these tests, 20 seconds, so the owner stays
        // alive until a test kills it.
        owner_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(owner_.waitForStarted());
        // The deadline is a point in time in UTC, not a duration: with seconds = 1 it passes one
        // second after this line, however long the watcher takes to start.
        const PendingRestore pending{snapshot, QDateTime::currentDateTimeUtc().addSecs(seconds),
                                     static_cast<pid_t>(owner_.processId()), kNonce};
        ASSERT_TRUE(PendingRestoreFile::At(pendingPath()).save(pending));
    }

    // SIGKILL cannot be caught, so the owner ends without deciding about the snapshot. The watcher
    // then has 20 seconds to finish by itself; a longer run counts as a failure.
    void KillTheOwnerAndWaitForTheWatcher()
    {
        ::kill(static_cast<pid_t>(owner_.processId()), SIGKILL);
        ASSERT_TRUE(watcher_.waitForFinished(20000));
    }

    void ChangeTheMachine()
    {
        SimPlatform machine(statePath());
        for (auto& adapter : machine.adapters().Connect()) {
            ASSERT_EQ(adapter->EnableStatic({"10.9.0.9"}, {"255.0.0.0"}), 0u);
            ASSERT_EQ(adapter->SetGateways({}, QStringList{}), 0u);
            ASSERT_EQ(adapter->PutIpv6({Ipv6Mode::Off, {}, {}, {}}), 0u);
        }
        ASSERT_TRUE(machine.identity().SetComputerName("after-pc"));
    }

    // Writes the snapshot as the pending file of a stand-in owner, changes the machine and lets
    // the watcher restore it once the owner is gone.
    void RestoreFromPendingFile(const QJsonObject& snapshot)
    {
        owner_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(owner_.waitForStarted());
        // The JSON is put together by hand rather than through PendingRestoreFile, so that a test
        // can hand the watcher older forms of a snapshot.
        QFile file(pendingPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The deadline is stored in milliseconds since the epoch, here one second ahead. The owner
        // is the process id of the sleep started above, which must therefore be running already.
        file.write(QJsonDocument(
                       QJsonObject{{"snapshot", snapshot},
                                   {"deadline",
                                    QDateTime::currentDateTimeUtc().addSecs(1).toMSecsSinceEpoch()},
                                   {"owner", owner_.processId()},
                                   {"nonce", kNonce}})
                       .toJson());
        // Closing flushes the buffered text; without it the watcher could open a file that is
        // still empty.
        file.close();
        ChangeTheMachine();
        StartWatcher();
        KillTheOwnerAndWaitForTheWatcher();
        EXPECT_EQ(watcher_.exitCode(), 0) << watcher_.readAllStandardError().constData();
    }

    // A nonce other than the default makes the watcher look for a snapshot that is not the one in
    // the pending file.
    void StartWatcher(const QString& nonce = kNonce)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The watcher is a separate process, so the environment tells it to use the simulated
        // platform and the same state file that the test reads. It has to be set before start(),
        // which passes it on.
        environment.insert("QUILLON_PLATFORM", "sim");
        environment.insert("QUILLON_SIM_STATE", statePath());
        watcher_.setProcessEnvironment(environment);
        watcher_.start(QStringLiteral(QUILLON_RESTORE_WATCHER), {pendingPath(), nonce});
        ASSERT_TRUE(watcher_.waitForStarted());
    }

    // A new SimPlatform is built on each call, so the answer comes from what the watcher's process
    // left in the file. It reads the first adapter and dereferences its ipv6, so the state must
    // hold an adapter with IPv6 values.
    Ipv6Mode Ipv6ModeNow()
    {
        SimPlatform machine(statePath());
        return machine.adapters().Connect().front()->ReadState().ipv6->mode;
    }

    // Returns the addresses of the first adapter without their prefix lengths, so a test can
    // compare them with plain texts. The state needs at least one adapter, since front() of an
    // empty list is undefined.
    QStringList Addresses()
    {
        SimPlatform machine(statePath());
        QStringList addresses;
        for (const IpAddress& a : machine.adapters().Connect().front()->ReadState().addresses)
            addresses << a.address;
        return addresses;
    }

    // What the watcher reported; it must have ended by itself and left the machine alone.
    QByteArray EndsWithoutRestoring()
    {
        ::kill(static_cast<pid_t>(owner_.processId()), SIGKILL);
        // EXPECT instead of ASSERT because this method returns a value, and a failing ASSERT can
        // only return from a void function.
        EXPECT_TRUE(watcher_.waitForFinished(20000));
        EXPECT_EQ(Addresses(), QStringList{"10.9.0.9"});
        EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "after-pc");
        // Reading takes the text out of the process's buffer, so a second read would give nothing.
        // Callers have to keep this result.
        return watcher_.readAllStandardError();
    }

    QString statePath() const { return folder_.filePath("machine.json"); }
    // The pending file has a folder of its own, apart from machine.json, so that the cases below
    // can change the mode of that folder or replace it without touching the state.
    QString pendingPath() const { return pendingFolder().filePath("pending-restore.json"); }
    QDir pendingFolder() const { return QDir(folder_.filePath("private")); }

    QTemporaryDir folder_;
    QProcess owner_;
    QProcess watcher_;
};

TEST_F(RestoreWatcher, RestoresWhenTheProgramWasKilledDuringTheCountdown)
{
    TakeSnapshotPendingFor(1);
    ChangeTheMachine();
    StartWatcher();
    ::kill(static_cast<pid_t>(owner_.processId()), SIGKILL);
    ASSERT_TRUE(watcher_.waitForFinished(20000));
    // The text after << is evaluated only when the check fails. A passing check therefore leaves
    // the error output unread for the report taken below.
    EXPECT_EQ(watcher_.exitCode(), 0) << watcher_.readAllStandardError().constData();
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
    EXPECT_EQ(Ipv6ModeNow(), Ipv6Mode::Manual);
    // A completed restore takes the pending file with it, so the same snapshot is not put back a
    // second time.
    EXPECT_FALSE(QFile::exists(pendingPath()));
    const QByteArray report = watcher_.readAllStandardError();
    EXPECT_TRUE(report.contains("addresses restored")) << report.constData();
    EXPECT_TRUE(report.contains("IPv6 restored")) << report.constData();
}

TEST_F(RestoreWatcher, LeavesAnAdapterInACheckpointToItsServiceAndRestoresTheRest)
{
    // With adapterCheckpointed set, the watcher leaves the adapter's addresses and IPv6 as they
    // were changed and still restores the computer name.
    TakeSnapshotPendingFor(1, true);
    ChangeTheMachine();
    StartWatcher();
    ::kill(static_cast<pid_t>(owner_.processId()), SIGKILL);
    ASSERT_TRUE(watcher_.waitForFinished(20000));
    const QByteArray report = watcher_.readAllStandardError();
    EXPECT_EQ(watcher_.exitCode(), 0) << report.constData();
    EXPECT_EQ(Addresses(), QStringList{"10.9.0.9"});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
    EXPECT_EQ(Ipv6ModeNow(), Ipv6Mode::Off);
    EXPECT_TRUE(report.contains("PC name restored")) << report.constData();
    // The report may not even mention the groups that were left out; only what the watcher handled
    // itself belongs in it.
    EXPECT_FALSE(report.contains("addresses")) << report.constData();
    EXPECT_FALSE(report.contains("IPv6")) << report.constData();
}

TEST_F(RestoreWatcher, WaitsWhileTheProgramLivesAndEndsWhenItDecides)
{
    TakeSnapshotPendingFor(1);
    ChangeTheMachine();
    StartWatcher();
    // Past the deadline the living program still decides; keeping removes the file.
    QThread::msleep(1800);
    // The deadline was 1 second after the snapshot and at least 1.8 seconds have passed. A watcher
    // that went by the deadline alone would have restored and ended by now.
    EXPECT_EQ(watcher_.state(), QProcess::Running);
    // Removing the file is the owner's decision to keep the change. The owner still lives, so the
    // watcher has to notice the removal itself, within the 5 seconds given below.
    PendingRestoreFile::At(pendingPath()).remove();
    ASSERT_TRUE(watcher_.waitForFinished(5000));
    EXPECT_EQ(watcher_.exitCode(), 0);
    EXPECT_EQ(Addresses(), QStringList{"10.9.0.9"});
}

TEST_F(RestoreWatcher, EndsWithAFailureAndSaysWhatDiffersWhenAGroupDidNotComeBack)
{
    SimPlatform machine(statePath());
    MachineSnapshot snapshot = TakeSnapshot(machine, kAdapter);
    // A printer removed meanwhile cannot be the default again.
    snapshot.defaultPrinter = "Removed";
    KeepPendingFor(snapshot, 1);
    ChangeTheMachine();
    {
        // The service refuses to put the IPv6 back.
        SimPlatform refusing(statePath());
        // The whole state is read, altered in one place and set again, so the values from
        // ChangeTheMachine stay. The scripted result goes through the state file because the
        // watcher runs in another process.
        SimState state = refusing.state();
        // Set only after ChangeTheMachine, whose own PutIpv6 call has to return 0 and would
        // otherwise meet this 65.
        state.scriptedResults["PutIpv6"] = {65};
        refusing.setState(state);
    }
    StartWatcher();
    KillTheOwnerAndWaitForTheWatcher();
    const QByteArray report = watcher_.readAllStandardError();
    // One group that did not come back is enough for a failing exit code.
    EXPECT_NE(watcher_.exitCode(), 0) << report.constData();
    EXPECT_TRUE(report.contains("default printer NOT restored: before \"Removed\", now \"\""))
        << report.constData();
    EXPECT_TRUE(report.contains("IPv6 NOT restored: before manual 2001:db8:1::5/64, via fe80::1 "
                                "metric 100, DNS 2001:db8:1::53, now off"))
        << report.constData();
    // The two failures do not hold up the rest: the addresses are restored all the same.
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

// A snapshot in the form the program before this one wrote (addresses, masks, gateways and
// metrics as texts) is still put back.
TEST_F(RestoreWatcher, RestoresAPendingFileOfTheEarlierForm)
{
    // This form has no "format" key and keeps parallel lists of texts: entry 0 of masks belongs to
    // entry 0 of addresses, and entry 0 of metrics to entry 0 of gateways. It knows nothing of
    // IPv6, so the watcher must cope without those values.
    RestoreFromPendingFile({{"settingId", kAdapter},
                            {"dhcp", false},
                            {"addresses", QJsonArray{"10.1.0.5"}},
                            {"masks", QJsonArray{"255.255.255.0"}},
                            {"gateways", QJsonArray{"10.1.0.1"}},
                            {"metrics", QJsonArray{"1"}},
                            {"dnsServers", QJsonArray{"10.1.0.53"}},
                            {"dnsDomain", ""},
                            {"winsPrimary", ""},
                            {"winsSecondary", ""},
                            {"hostName", "before-pc"},
                            {"workgroup", "BEFORE"},
                            {"defaultPrinter", ""},
                            {"adapterCheckpointed", false}});
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
}

// A snapshot of form 2, as the program wrote it before the adapter's state became one typed
// form, comes back whole: its addressing with a route of metric 0, its DNS servers and domain.
TEST_F(RestoreWatcher, RestoresAPendingFileOfForm2)
{
    const QJsonObject ipv4{
        {"dhcp", false},
        {"addresses",
         QJsonArray{QJsonObject{{"address", "10.1.0.5"}, {"prefixLength", 24}, {"broadcast", ""}}}},
        {"gateways",
         QJsonArray{QJsonObject{{"address", "10.1.0.1"}, {"metric", 0}, {"origin", 3}}}}};
    RestoreFromPendingFile(
        {{"format", 2},
         {"settingId", kAdapter},
         {"ipv4", ipv4},
         {"dnsServers", QJsonArray{"10.1.0.54"}},
         {"dnsDomain", "lab.example"},
         {"winsPrimary", ""},
         {"winsSecondary", ""},
         {"hostName", "before-pc"},
         {"workgroup", "BEFORE"},
         {"defaultPrinter", ""},
         {"groups", QJsonArray{"addresses", "gateways", "dnsServers", "dnsDomain", "hostName"}},
         {"adapterCheckpointed", false}});
    SimPlatform machine(statePath());
    const AdapterState state = machine.adapters().Connect().front()->ReadState();
    EXPECT_EQ(state.addresses, (std::vector<IpAddress>{{"10.1.0.5", 24}}));
    // ChangeTheMachine emptied the gateways, so this route can only come from the pending file.
    EXPECT_EQ(state.gateways, (std::vector<IpGateway>{{"10.1.0.1", 0}}));
    EXPECT_EQ(state.dnsServers, QStringList{"10.1.0.54"});
    EXPECT_EQ(state.dnsDomain, "lab.example");
    EXPECT_EQ(machine.identity().ComputerName(), "before-pc");
}

TEST_F(RestoreWatcher, APendingFileThatIsNotASnapshotIsLeftAlone)
{
    QFile file(pendingPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON, but settingId is a number instead of a text, and deadline, owner and nonce are
    // absent.
    file.write("{\"snapshot\": {\"settingId\": 5}}");
    file.close();
    StartWatcher();
    // No owner was started, so the watcher has nobody to wait for and must give up by itself
    // within 5 seconds.
    ASSERT_TRUE(watcher_.waitForFinished(5000));
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
}

TEST_F(RestoreWatcher, AnotherNonceIsNotTheSnapshotItWasStartedFor)
{
    TakeSnapshotPendingFor(1);
    ChangeTheMachine();
    StartWatcher(QStringLiteral("00000000000000000000000000000000"));
    EXPECT_TRUE(
        EndsWithoutRestoring().contains("is not the snapshot this watcher was started for"));
    // A watcher does not remove a snapshot it was not started for; the file stays for whoever it
    // belongs to.
    EXPECT_TRUE(QFile::exists(pendingPath()));
}

TEST_F(RestoreWatcher, ValuesWrittenAfterItStartedAreNeverRestored)
{
    // Two seconds instead of one, so that the pause of half a second and the rewriting of the file
    // normally fall before the deadline.
    TakeSnapshotPendingFor(2);
    StartWatcher();
    // Leaves the watcher time for its first reading while the file still holds the old values. If
    // the pause were too short, it could read the rewritten file first and the test would fail.
    QThread::msleep(500);
    // The same nonce over a snapshot of other values: only the deadline may move.
    ChangeTheMachine();
    const PendingRestoreFile file = PendingRestoreFile::At(pendingPath());
    // Loading the file first keeps its nonce, owner and deadline, so only the snapshot differs
    // when it is saved again.
    PendingRestore later = *file.load();
    later.snapshot = TakeSnapshot(*std::make_unique<SimPlatform>(statePath()), kAdapter);
    ASSERT_TRUE(file.save(later));
    ::kill(static_cast<pid_t>(owner_.processId()), SIGKILL);
    ASSERT_TRUE(watcher_.waitForFinished(20000));
    EXPECT_EQ(Addresses(), QStringList{"10.1.0.5"});
    EXPECT_EQ(SimPlatform(statePath()).identity().ComputerName(), "before-pc");
}

// Each of these is refused before anything is read from it.
TEST_F(RestoreWatcher, OnlyARegularFileOfItsOwnInAPrivateFolderIsWatched)
{
    // Given the pending file, its folder and a place outside it.
    using Spoil = std::function<void(const QString&, const QString&, const QString&)>;
    const struct {
        const char* what;
        Spoil spoil;
        const char* reported;
    } cases[] = {
        {"a link as the pending file",
         [](const QString& pending, const QString&, const QString& outside) {
             // The contents stay correct and can still be read through the link; that the path is
             // a link has to be enough for a refusal.
             QFile::rename(pending, outside);
             QFile::link(outside, pending);
         },
         ""},
        {"a folder others may read",
         [](const QString&, const QString& folder, const QString&) {
             // Read (4) and execute (1) for others on top of the owner's 7 make the 0705 that the
             // report names.
             QFile::setPermissions(folder,
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       | QFile::ReadOther | QFile::ExeOther);
         },
         "has mode 0705; only 0700 is safe"},
        {"a link as the folder",
         [](const QString&, const QString& folder, const QString& outside) {
             // The pending path still leads to the file, now through a linked folder, so opening
             // it would succeed. The watcher has to look at the folder itself.
             QFile::rename(folder, outside);
             QFile::link(outside, folder);
         },
         "is not a folder but a link or a file"},
    };
    for (const auto& spoiled : cases) {
        SCOPED_TRACE(spoiled.what);
        TakeSnapshotPendingFor(1);
        ChangeTheMachine();
        // The file is spoiled after it was written in full and before the watcher starts, so the
        // watcher's first look already meets the spoiled place.
        spoiled.spoil(pendingPath(), pendingFolder().path(), folder_.filePath("outside"));
        StartWatcher();
        const QByteArray report = EndsWithoutRestoring();
        EXPECT_TRUE(report.contains(spoiled.reported)) << report.constData();
        // A fresh start for the next case.
        TearDown();
        // Also removes "outside", where two of the cases move something; QFile::rename does not
        // overwrite, so a leftover would keep a later case from being set up.
        QDir(folder_.path()).removeRecursively();
        // folder_ keeps its path although the folder is gone, so it is created again there before
        // SetUp makes the private folder and the state file in it.
        QDir().mkpath(folder_.path());
        SetUp();
    }
}

} // namespace
} // namespace quillon
