/*
 * Drives real quillon processes to check how a start behaves when another instance runs, has died,
 * hangs, or when another account interferes. Most of the work goes through a QuillonWorld: a test
 * starts a first instance, waits for its socket file, runs a later start and compares exit code,
 * output and the simulated machine's calls. Processes of one test share that world's settings,
 * machine state and runtime folder, so the order of starts and stops matters. Tests that need a
 * second account are skipped unless run as root, and some fork a child that gives up root for
 * good.
 */
#include "QuillonProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An upper limit, not a pause: the waits that use it end as soon as their condition holds.
constexpr int kStartMs = 15000;
// Looked for in the first instance's standard output, as its sign that a later start reached it.
const QByteArray kTurnedAway = "a second start was turned away";

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { world.WriteSettings(kTwoProfiles); }

    // A first instance, up and listening.
    std::unique_ptr<QProcess> StartFirst()
    {
        auto first = world.Start({});
        // A fatal assertion cannot be used in a function that returns a value, so the process is
        // handed back even when this check fails.
        EXPECT_TRUE(world.WaitForRuntimeFile(".socket", kStartMs)) << "first instance not up";
        return first;
    }

    // The first instance's socket; empty, and a failure, unless the runtime folder holds one.
    QString InstanceSocket() const
    {
        const QDir runtime(world.RuntimeFolder());
        // Qt counts sockets as system entries, so QDir::Files would not list them.
        const QStringList sockets = runtime.entryList({"*.socket"}, QDir::System | QDir::Hidden);
        EXPECT_EQ(sockets.size(), 1);
        return sockets.size() == 1 ? runtime.filePath(sockets.first()) : QString();
    }

    static void Stop(QProcess& process)
    {
        // On Unix this sends SIGKILL, which the instance cannot catch, so it gets no chance to
        // clean up its files. The wait then collects the ended process.
        process.kill();
        process.waitForFinished();
    }

    // A fixture member outlives the test body's local processes, so its folder is removed only
    // after they are gone.
    QuillonWorld world;
};

// Three signs together show a plain hand-over: the second ends with 0, the first prints its
// message and runs on, and neither settings nor machine calls change.
TEST_F(SingleInstanceTest, SecondStartWakesTheFirstAndEndsWithoutApplying)
{
    auto first = StartFirst();
    const QByteArray settingsBefore = world.Settings();

    const auto second = world.Run({});

    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first was not woken";
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(world.Settings(), settingsBefore);
    EXPECT_TRUE(world.MachineCalls().isEmpty()) << "a profile was applied";
    Stop(*first);
}

TEST_F(SingleInstanceTest, ARuntimeFolderTooDeepForASocketAddressStillReachesTheFirst)
{
    const QTemporaryDir base;
    // Both %1 take the same 60 letters, so the two parts and their slashes add 122 characters.
    // Linux has 108 bytes for a socket address, so the full path cannot fit.
    const QString deep = base.path() + QStringLiteral("/%1/%1").arg(QString(60, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    world.UseTemporaryFolderOnly(deep);
    auto first = world.Start({});
    // Without XDG_RUNTIME_DIR the files are expected in a folder named after the user id inside
    // the temporary folder, so WaitForRuntimeFile, which looks in the world's run folder, is no
    // use here.
    const QString ours = deep + QStringLiteral("/quillon-%1").arg(::getuid());
    bool listening = false;
    // At most 15000 / 20 = 750 rounds; waitForFinished(20) doubles as the pause between two looks.
    for (int waited = 0; waited < kStartMs && !listening; waited += 20) {
        listening = !QDir(ours).entryList({"*.socket"}, QDir::System).isEmpty();
        first->waitForFinished(20);
    }
    ASSERT_TRUE(listening) << "the first instance does not listen";

    const auto second = world.Run({});

    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first was not woken";
    EXPECT_EQ(first->state(), QProcess::Running);
    Stop(*first);
}

// One later start and what it must give. The field applies is compared with whether the list of
// machine calls grew, so false demands that no call was added.
struct HandOverCase {
    QStringList arguments;
    int exitCode;
    QByteArray out; // a part of standard output
    QByteArray err; // a part of standard error
    bool applies;
};

TEST_F(SingleInstanceTest, ActivationsAreHandedToTheRunningInstance)
{
    auto first = StartFirst();
    // A socket file does not yet prove that the instance answers, so one wake goes through before
    // the cases are judged.
    ASSERT_EQ(world.Run({}).exitCode, 0);
    ASSERT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first does not answer";
    // Exit code 0 stands for a full success, 1 for a profile with an invalid part, and 2 for a
    // request that names no usable profile. Profile 1 still counts as applying, since it must add
    // machine calls despite its bad address.
    const HandOverCase cases[] = {
        {{"-as", "0"},
         0,
         "IP + Subnet Mask: OK\nDefault Gateway: OK\nDNS Server: OK\nDone\n",
         "",
         true},
        {{"-a", "1"}, 1, "IP + Subnet Mask: Invalid", "", true},
        {{"-as", "9"}, 2, "", "no profile \"9\"", false},
        {{"-a"}, 2, "", "no profile number given", false},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Taken anew for each case because the calls of earlier cases stay in the same machine
        // file.
        const qsizetype callsBefore = world.MachineCalls().size();

        const auto later = world.Run(c.arguments);

        EXPECT_TRUE(later.finished);
        EXPECT_EQ(later.exitCode, c.exitCode) << later.err.constData();
        EXPECT_TRUE(later.out.contains(c.out)) << later.out.constData();
        EXPECT_TRUE(later.err.contains(c.err)) << later.err.constData();
        EXPECT_EQ(world.MachineCalls().size() > callsBefore, c.applies);
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    Stop(*first);
}

// The later start's standard output holds the very document a start on its own writes, its
// standard error the result lines; a refusal gives no document.
TEST_F(SingleInstanceTest, AHandedOverActivationWithJsonWritesTheDocumentAsAStartAloneWould)
{
    auto first = StartFirst();
    const struct {
        QStringList arguments;
        int exitCode;
        QByteArray err; // a part of standard error
    } cases[] = {
        {{"-as", "0", "--json"}, 0, "IP + Subnet Mask: OK\n"},
        {{"-as", "1", "--json"}, 1, "IP + Subnet Mask: Invalid"},
        {{"-as", "9", "--json"}, 2, "no profile \"9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A separate world has its own runtime folder, so this start finds no running instance and
        // has to do the work itself.
        QuillonWorld alone;
        alone.WriteSettings(kTwoProfiles);

        const auto later = world.Run(c.arguments);
        const auto own = alone.Run(c.arguments);

        EXPECT_EQ(later.exitCode, c.exitCode) << later.err.constData();
        EXPECT_EQ(own.exitCode, c.exitCode) << own.err.constData();
        EXPECT_EQ(later.out, own.out);
        // Holds in both directions: exit codes 0 and 1 must come with a document, and 2 must come
        // without one.
        EXPECT_EQ(later.out.isEmpty(), c.exitCode == 2) << later.out.constData();
        EXPECT_TRUE(later.err.contains(c.err)) << later.err.constData();
        EXPECT_EQ(first->state(), QProcess::Running);
    }
    Stop(*first);
}

TEST_F(SingleInstanceTest, AnActivationWhileOneRunsIsRefused)
{
    // Replaces what SetUp wrote before anything starts. The added section is number 2, so profiles
    // 0 and 1 keep their numbers.
    world.WriteSettings(kTwoProfiles
                        + "[2]\nname=Slow\nDeviceID=0\nchkScript=1\nScriptPath=/bin/true\n"
                          "ScriptDelayBefore=4\n");
    auto first = StartFirst();
    auto slow = world.Start({"-as", "2"});
    // The next start may only go out once the slow activation is known to be under way; otherwise
    // the two would race and the wrong one might be refused.
    ASSERT_TRUE(WaitForOutput(*slow, "Script: OK", kStartMs)) << "the slow one did not start";

    const auto refused = world.Run({"-as", "0"});

    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_TRUE(refused.err.contains("an activation is under way already"))
        << refused.err.constData();
    // The refusal must not disturb the activation that was running: it still ends by itself with 0
    // and "Done".
    ASSERT_TRUE(slow->waitForFinished(kStartMs));
    EXPECT_EQ(slow->exitCode(), 0);
    EXPECT_TRUE(slow->readAllStandardOutput().contains("Done"));
    Stop(*first);
}

// SIGSTOP freezes the first instance without ending it. Its lock and listening socket stay, and
// the kernel can still take a connection, but no answer comes until SIGCONT.
TEST_F(SingleInstanceTest, ARunningInstanceThatDoesNotAnswerIsReportedAndAppliesNothing)
{
    auto first = StartFirst();
    ::kill(pid_t(first->processId()), SIGSTOP);

    QElapsedTimer took;
    took.start();
    // The 30 s given here exceed the program's own 10 s limit, so the start ends by its own
    // decision and not by Run's kill.
    const auto later = world.Run({"-as", "0"}, 30000);

    EXPECT_TRUE(later.finished);
    EXPECT_EQ(later.exitCode, 5);
    EXPECT_TRUE(later.err.contains("did not answer within 10 s")) << later.err.constData();
    // Leaves room above the 10 s for a slow machine, yet would catch a start that waited the limit
    // out twice.
    EXPECT_LT(took.elapsed(), 20000);
    ::kill(pid_t(first->processId()), SIGCONT);
    EXPECT_TRUE(world.MachineCalls().isEmpty());
    Stop(*first);
}

TEST_F(SingleInstanceTest, KilledFirstInstanceDoesNotBlockTheNextStart)
{
    auto first = StartFirst();
    ::kill(pid_t(first->processId()), SIGKILL);
    // A killed child keeps its process id until it is collected, so without this wait the next
    // start could still find the holder's id in use.
    first->waitForFinished();
    // One look without waiting. Had no lock been left, the next start would succeed without
    // proving anything.
    ASSERT_TRUE(world.WaitForRuntimeFile(".lock", 0)) << "the killed instance left no lock";

    const auto next = world.Run({"-as", "0"});

    EXPECT_TRUE(next.finished);
    EXPECT_EQ(next.exitCode, 0) << next.err.constData();
    EXPECT_TRUE(next.out.contains("Done"));
    EXPECT_FALSE(world.MachineCalls().isEmpty());
}

// What a start that was killed, or an older Quillon, can leave behind: none of it is a holder.
TEST_F(SingleInstanceTest, StaleLockFilesNeverBlockAStart)
{
    QProcess gone;
    gone.start("true");
    gone.waitForFinished();
    const QByteArray deadId = QByteArray::number(gone.processId());
    // Process id, program name and host name on three lines is the layout QLockFile writes, and
    // ".rmlock" is the suffix it uses while removing a stale lock.
    const struct {
        const char* what;
        QByteArray contents;
        bool removerLock;
    } leftovers[] = {
        {"an empty lock file", "", false},
        {"a dead process id", deadId + "\n", false},
        {"an old lock file of a dead process, with its remover's lock",
         deadId + "\nquillon\n" + QSysInfo::machineHostName().toUtf8() + "\n", true},
    };
    // Has to be exactly the name the program uses for this user; with another name the leftovers
    // would go unnoticed and the test would pass for nothing.
    const QString lock = world.RuntimeFolder()
        + QStringLiteral("/{DD46D5CA-05FF-4E88-94FA-2EE8BE7E2ED3}-%1.lock").arg(::getuid());
    for (const auto& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        QFile file(lock);
        // Truncating clears whatever the start of the round before may have left in the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(leftover.contents);
        // QFile buffers its writes; closing puts the contents on disk before the next process
        // reads them.
        file.close();
        if (leftover.removerLock) {
            QFile remover(lock + ".rmlock");
            ASSERT_TRUE(remover.open(QIODevice::WriteOnly));
        }

        const auto next = world.Run({"-as", "0"});

        EXPECT_TRUE(next.finished);
        EXPECT_EQ(next.exitCode, 0) << next.err.constData();
        EXPECT_TRUE(next.out.contains("Done"));
    }
}

// The settings path is a folder here, so the first instance's write at start-up must fail. It
// still has to come up, take a wake and keep running.
TEST_F(SingleInstanceTest, UnwritableSettingsAreReportedAndTheProgramStillStarts)
{
    world.MakeSettingsUnwritable();

    auto first = StartFirst();

    EXPECT_EQ(world.Run({}).exitCode, 0);
    EXPECT_TRUE(WaitForOutput(*first, kTurnedAway, kStartMs)) << "the first did not keep running";
    EXPECT_EQ(first->state(), QProcess::Running);
    // WaitForOutput takes only standard output, so the error text since the start is still there
    // to read.
    EXPECT_TRUE(first->readAllStandardError().contains("Unable to write to"))
        << "the failed start-up write was not reported";
    Stop(*first);
}

// Tried twice: beside a running instance, "-A 0" must only wake it, and with none running it must
// stay up like a start without arguments. An activation would show as an early end or as machine
// calls.
TEST_F(SingleInstanceTest, UpperCaseAStartsNormallyAndAppliesNothing)
{
    auto normal = StartFirst();
    auto upper = world.Start({"-A", "0"});
    // Had "-A" been "-a", the second would have ended at once after waking the first.
    EXPECT_TRUE(WaitForOutput(*normal, kTurnedAway, kStartMs));
    // Frees the single-instance place, so that the next start is not turned away as well.
    Stop(*normal);

    auto alone = world.Start({"-A", "0"});
    // False is the wanted answer: after 1.5 s the process has not ended.
    EXPECT_FALSE(alone->waitForFinished(1500)) << "a normal start keeps running";
    EXPECT_TRUE(world.MachineCalls().isEmpty());
    Stop(*alone);
    upper->waitForFinished();
}

// A temporary folder as every machine has one (anyone may create files, nobody may remove
// others'), in which another account has planted the lock and holds it with a live process
// named like ours.
class SquattedTemporaryFolder {
public:
    // The same number is spelt out in the setpriv arguments below; change both together, or the
    // lock and its holder belong to different accounts.
    static constexpr uid_t kSquatter = 65534;

    // The order counts: the folder is opened up first so the other account can reach the copied
    // program, the holder runs before the lock is written because its process id goes into it, and
    // the lock changes owner last.
    SquattedTemporaryFolder()
    {
        ::chmod(QFile::encodeName(dir_.path()).constData(), 01777);
        const QString fake = dir_.filePath("quillon");
        // The copy's file name gives the process its name, so the holder looks like a running
        // quillon while it merely sleeps for 60 s.
        QFile::copy(QStandardPaths::findExecutable("sleep"), fake);
        // The other account needs the read and execute bits for others to run a file that belongs
        // to us.
        QFile::setPermissions(fake,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther);
        holder_.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", fake, "60"});
        holder_.waitForStarted();
        const QString exe = QStringLiteral("/proc/%1/exe").arg(holder_.processId());
        // setpriv replaces itself with the copy under the same process id, so the link shows
        // setpriv until that has happened. The wait lasts at most about 200 * 10 ms = 2 s.
        for (int tries = 0; tries < 200 && QFileInfo(exe).symLinkTarget() != fake; ++tries)
            QThread::msleep(10);

        const QString lock = dir_.filePath(
            QStringLiteral("{DD46D5CA-05FF-4E88-94FA-2EE8BE7E2ED3}-%1.lock").arg(::getuid()));
        QFile file(lock);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(holder_.processId()) + "\nquillon\n"
                       + QSysInfo::machineHostName().toUtf8() + '\n');
        file.close();
        [[maybe_unused]] const int owned =
            ::chown(QFile::encodeName(lock).constData(), kSquatter, kSquatter);
    }
    ~SquattedTemporaryFolder()
    {
        // Ends the holder before the members are destroyed; dir_ is declared first and therefore
        // removed last, when nothing runs from it any more.
        holder_.kill();
        holder_.waitForFinished();
    }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QProcess holder_;
};

TEST_F(SingleInstanceTest, AnotherAccountsLockInTheTemporaryFolderDoesNotKeepUsFromStarting)
{
    // Taking on another user id and giving files away both need root, so other users skip the
    // test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second account";
    const SquattedTemporaryFolder shared;
    world.UseTemporaryFolderOnly(shared.path());

    auto first = world.Start({});

    const QString ours = shared.path() + QStringLiteral("/quillon-%1").arg(::getuid());
    bool listening = false;
    // Also stops when the process ends, so a start that is turned away fails at once and not after
    // 15 s.
    for (int waited = 0; waited < kStartMs && !listening && first->state() == QProcess::Running;
         waited += 20) {
        listening = !QDir(ours).entryList({"*.socket"}, QDir::System).isEmpty();
        first->waitForFinished(20);
    }
    EXPECT_TRUE(listening) << "the start was turned away by someone else's lock";
    EXPECT_EQ(first->state(), QProcess::Running);
    // The mask keeps the read and write bits of group and others; a folder with mode 0700 leaves
    // none of them.
    EXPECT_EQ(QFileInfo(ours).permissions()
                  & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    Stop(*first);
}

// Our private folder's name in the temporary folder, held by what we must not use: the start
// refuses with the reason rather than run without a lock another start could find.
TEST_F(SingleInstanceTest, OurFolderNameHeldByAnotherAccountOrALinkKeepsUsFromStarting)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second account";
    // The function make occupies the path in folder before the start; elsewhere is a second folder
    // for the case that needs a link target. The text in reason must appear in the error output.
    struct Squat {
        const char* what;
        std::function<void(const QString& folder, const QString& elsewhere)> make;
        const char* reason;
    };
    const Squat squats[] = {
        {"another account's folder",
         [](const QString& folder, const QString&) {
             QDir().mkdir(folder);
             [[maybe_unused]] const int owned =
                 ::chown(QFile::encodeName(folder).constData(), SquattedTemporaryFolder::kSquatter,
                         SquattedTemporaryFolder::kSquatter);
         },
         "belongs to"},
        {"a folder of ours that anyone may write in",
         [](const QString& folder, const QString&) {
             // The umask cuts down the mode mkdir gives, so the chmod sets 0777 outright, which is
             // the value the message has to name.
             QDir().mkdir(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
         },
         "has mode 0777"},
        {"a link to a folder of ours",
         [](const QString& folder, const QString& elsewhere) { QFile::link(elsewhere, folder); },
         "is not a folder but a link"},
    };
    for (const Squat& squat : squats) {
        SCOPED_TRACE(squat.what);
        // New folders for each case, so that what one case planted cannot decide the next.
        QTemporaryDir shared;
        QTemporaryDir elsewhere;
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        const QString folder = shared.path() + QStringLiteral("/quillon-%1").arg(::getuid());
        squat.make(folder, elsewhere.path());
        world.UseTemporaryFolderOnly(shared.path());

        // Applying profile 1 would end with 1 too, so the reason in the error output and the empty
        // call list are what prove the refusal.
        const QuillonWorld::Result start = world.Run({"-as", "1"});

        EXPECT_TRUE(start.finished);
        EXPECT_EQ(start.exitCode, 1);
        EXPECT_TRUE(start.err.contains(squat.reason)) << start.err.constData();
        EXPECT_TRUE(world.MachineCalls().isEmpty()) << "a refused start applied something";
        // Matters for the link: nothing may have been written through it into its target.
        EXPECT_TRUE(
            QDir(elsewhere.path())
                .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// Run in a child as another account: connects to the socket, asks for a wake and returns how
// many bytes came back before the first instance closed the connection (-1: no connection).
int KnockAsAnotherAccount(const QByteArray& socketPath)
{
    // The group goes first, because once the user id is given up the process may no longer change
    // its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        return -1;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and one byte less than its size is copied, so the path always
    // ends in a null.
    std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return -1;
    const char request[] = "{\"request\":\"wake\"}\n";
    // Leaves out the string's closing null, so the request ends with its line feed.
    if (::write(descriptor, request, sizeof(request) - 1) < 0)
        return -1;
    int received = 0;
    char buffer[256];
    pollfd entry{descriptor, POLLIN, 0};
    // poll also returns when the other end closes; read then gives 0 and ends the loop, so a
    // refusal without a word counts as 0 bytes.
    while (::poll(&entry, 1, kStartMs) > 0) {
        const ssize_t count = ::read(descriptor, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        received += int(count);
    }
    return received;
}

// The child reports by exit code: 0 for a connection that brought no bytes, which is the wanted
// outcome, and one code each for an answer and for no connection.
TEST_F(SingleInstanceTest, AnotherAccountReachingTheSocketIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second account";
    auto first = StartFirst();
    // Opened up by hand, so that only the instance's own check of its peer stands in the way.
    const QString runtime = world.RuntimeFolder();
    const QString socket = InstanceSocket();
    ASSERT_FALSE(socket.isEmpty());
    // The socket's file is there from its bind on; until the instance listens and has set the
    // socket's own mode, a knock finds no connection, so it is made again for a while.
    constexpr int kAnswered = 1;
    constexpr int kNoConnection = 2;
    int status = 0;
    // Up to 50 knocks with 100 ms between them. Only a missing connection is tried again; any
    // other outcome ends the loop and is judged below.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Mode 0711 lets another account pass through both folders to a path it knows, without
        // listing them.
        for (const QString& folder : {QFileInfo(runtime).path(), runtime})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
        // Repeated in each round because the instance may set the socket's own mode after an
        // earlier chmod.
        ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);
        const pid_t child = ::fork();
        // The knock needs a process of its own, since giving up root cannot be undone. It leaves
        // by _exit, so the test program's clean-up does not run a second time in the child.
        if (child == 0) {
            const int received = KnockAsAnotherAccount(QFile::encodeName(socket));
            ::_exit(received < 0 ? kNoConnection : received > 0 ? kAnswered : 0);
        }
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kNoConnection)
            break;
        QThread::msleep(100);
    }

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "no connection, or the instance answered another account (status " << status << ")";
    // A wake that must not come can only be waited for so long; half a second is the price of each
    // passing run.
    EXPECT_FALSE(WaitForOutput(*first, kTurnedAway, 500)) << "another account woke the instance";
    EXPECT_EQ(first->state(), QProcess::Running);
    Stop(*first);
}

// Run in a child: takes the place of the first instance's socket and, as another account (the
// kernel names whoever called listen), answers whoever connects as the first instance would,
// claiming the activation ran. Returns how many connections it answered.
int ImpersonateTheFirstAsAnotherAccount(const QByteArray& socketPath)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
    // Removing the old socket and binding the new one come first, while the child is still root
    // and may write in the private folder. Only listen has to happen under the other account.
    if (::unlink(socketPath.constData()) != 0
        || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(listener, 4) != 0)
        return -1;
    // Ready: the parent starts the later start now.
    [[maybe_unused]] const ssize_t ready = ::write(STDOUT_FILENO, "r", 1);
    int answered = 0;
    pollfd entry{listener, POLLIN, 0};
    while (::poll(&entry, 1, kStartMs) > 0) {
        const int connection = ::accept(listener, nullptr, nullptr);
        // The request first, as the first instance reads it, then the answer.
        char request[256];
        pollfd asked{connection, POLLIN, 0};
        // A connection that fails or closes without sending a request is dropped and not counted.
        if (connection < 0 || ::poll(&asked, 1, kStartMs) <= 0
            || ::read(connection, request, sizeof(request)) <= 0) {
            ::close(connection);
            continue;
        }
        // A start that believed these three lines would print "Done" and end with 0, the very
        // signs the test looks for.
        const char answer[] = "{\"answer\":\"started\"}\n{\"answer\":\"out\",\"text\":\"Done\"}\n"
                              "{\"answer\":\"end\",\"status\":0}\n";
        // After the answer only the sending side is shut, and the close waits 200 ms, which gives
        // the other end time to read it all.
        if (::write(connection, answer, sizeof(answer) - 1) > 0)
            ++answered;
        ::shutdown(connection, SHUT_WR);
        ::usleep(200 * 1000);
        ::close(connection);
    }
    return answered;
}

// The later start checks who is at the other end before it believes an answer.
TEST_F(SingleInstanceTest, ALaterStartBelievesNoAnswerFromAnotherAccount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second account";
    auto first = StartFirst();
    const QString socket = InstanceSocket();
    ASSERT_FALSE(socket.isEmpty());

    // Carries a single byte from the child, whose standard output is joined to it, once the false
    // socket is listening.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::_exit(ImpersonateTheFirstAsAnotherAccount(QFile::encodeName(socket)) > 0 ? 1 : 0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own writing end, so a child that gives up early makes this read
    // return 0 rather than wait for ever.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other account could not take the socket";
    ::close(ready[0]);

    const auto later = world.Run({"-as", "0"}, 30000);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(later.finished);
    // Must look like an instance that never answered, code 5 included, and not like the success
    // the impostor claimed.
    EXPECT_EQ(later.exitCode, 5) << later.out.constData();
    EXPECT_TRUE(later.err.contains("did not answer")) << later.err.constData();
    EXPECT_FALSE(later.out.contains("Done")) << later.out.constData();
    EXPECT_TRUE(world.MachineCalls().isEmpty());
    Stop(*first);
}

// A lock file of another account in our own folder is never taken for ours.
TEST_F(SingleInstanceTest, ALockFileOfAnotherAccountIsNotOurs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second account";
    auto first = StartFirst();
    // Stop kills the instance, which leaves its lock file behind for the next step.
    Stop(*first);
    const QStringList locks = QDir(world.RuntimeFolder()).entryList({"*.lock"}, QDir::Files);
    ASSERT_EQ(locks.size(), 1);
    const QByteArray lock = QFile::encodeName(QDir(world.RuntimeFolder()).filePath(locks.first()));
    // Only the file changes hands; the folder around it stays ours, so the file's owner alone must
    // cause the complaint.
    ASSERT_EQ(::chown(lock.constData(), 65534, 65534), 0);

    const auto later = world.Run({"-as", "0"}, 30000);
    EXPECT_TRUE(later.err.contains("not a regular file of ours")) << later.err.constData();
}

} // namespace
