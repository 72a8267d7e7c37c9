/*
 * Kills the program with SIGKILL at many moments and checks that its files stay whole and that
 * later starts still work. Each World owns a folder with settings, simulated machine state and an
 * environment pointing at them, so several kill loops run side by side. A loop starts the program,
 * waits for a temporary file or a random delay, kills and reaps the process, then inspects the
 * files. Two undisturbed starts end the loop, after which no temporary file may remain. The test
 * adds up the figures of the loops and reports each piece of damage.
 */
#include "settings/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

// 4 worlds of 300 runs make 1200, which leaves a margin over the 1000 runs demanded at the end.
constexpr int kWorlds = 4;
constexpr int kRunsPerWorld = 300;
// The delay is the remainder of a division by this, so it lies between 0 and 399 ms.
constexpr int kLongestDelayMs = 400;
constexpr int kCreationWaitMs = 3000;

// The SettingID must match the one under [Device0] in kSettings, which ties the profiles to this
// adapter.
const QByteArray kMachine =
    R"({"adapters":[{"SettingID":"{sim0}","Caption":"[00000001] sim","IPAddress":["10.0.0.1"],)"
    R"("IPSubnet":["255.0.0.0"]}]})";

// A trailer at the end: a write cut short would lose it.
const QByteArray kSettings =
    "[Settings]\nLanguage=en\n[Device0]\nSettingID={sim0}\n"
    "[0]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
    "IPList=10.0.0.5:255.0.0.0|\nGatewayList=10.0.0.254|\n"
    "[1]\nname=Home\nDeviceID=0\nchkDNS=1\nDNSradio=1\nDNSList=10.0.0.53|\n"
    "[Trailer]\nend=1\n";

// The result of one loop, added up over the worlds later. damage holds one text per finding and
// stays empty when nothing went wrong.
struct Figures {
    int runs = 0;
    int killedAtCreation = 0;
    int killedAfterDelay = 0;
    int endedByThemselves = 0;
    int failedByThemselves = 0;
    std::vector<std::string> damage;
};

// One private world of its own (settings, machine, runtime folder) with a watch on the folder
// where the program makes its temporary files.
class World {
public:
    World()
    {
        QDir(dir_.path()).mkdir("run");
        QFile::setPermissions(dir_.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Both files are written before the watch exists, so their creation raises no event.
        Put("settings.ini", kSettings);
        Put("machine.json", kMachine);
        // Non-blocking, because SawTemporaryFile reads until nothing is left and would otherwise
        // hang there. Close-on-exec keeps the descriptor out of the started programs.
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(inotify_, QFile::encodeName(dir_.path()).constData(), IN_CREATE);
        // Takes over the environment except for the display variables and those set below, so no
        // name occurs twice and the program finds no display.
        for (char** entry = environ; *entry; ++entry) {
            const QByteArray name = QByteArray(*entry).split('=').first();
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_RUNTIME_DIR"
                && !name.startsWith("QUILLON_") && name != "QT_QPA_PLATFORM")
                owned_.push_back(*entry);
        }
        owned_.push_back("QT_QPA_PLATFORM=offscreen");
        owned_.push_back("QUILLON_PLATFORM=sim");
        owned_.push_back("QUILLON_SIM_STATE=" + QFile::encodeName(dir_.filePath("machine.json")));
        owned_.push_back("QUILLON_SETTINGS=" + QFile::encodeName(dir_.filePath("settings.ini")));
        owned_.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(dir_.filePath("run")));
        // Pointers are taken only when owned_ is complete. They point into its strings, so owned_
        // must not change afterwards.
        for (QByteArray& entry : owned_)
            environment_.push_back(entry.data());
        // posix_spawn finds the end of the environment by this null pointer.
        environment_.push_back(nullptr);
    }
    ~World() { ::close(inotify_); }

    pid_t Start(const char* mode, const char* profile)
    {
        // Events left from the run before would otherwise pass for a temporary file of this one.
        Drain();
        const QByteArray out = QFile::encodeName(dir_.filePath("out.txt"));
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Truncated at each start, so Output() shows only the latest run. Its name lacks
        // ".quillon-", so creating it does not count as a temporary file.
        posix_spawn_file_actions_addopen(&files, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        char* const argv[] = {const_cast<char*>(QUILLON_BINARY), const_cast<char*>(mode),
                              const_cast<char*>(profile), nullptr};
        pid_t pid = -1;
        // Errors come back as a return value, and the pid is then set to -1 for the caller to
        // test.
        if (posix_spawn(&pid, QUILLON_BINARY, &files, nullptr, argv, environment_.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }

    // Waits until the program creates one of its temporary files (or ends, or the wait is over).
    bool WaitForTemporaryFile(pid_t pid)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kCreationWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watch{inotify_, POLLIN, 0};
            // Waits at most 5 ms at a time, so the end of the process is noticed soon. Events are
            // looked at before waitpid, so a file made just before the exit still counts.
            if (::poll(&watch, 1, 5) > 0 && SawTemporaryFile())
                return true;
            if (::waitpid(pid, &reapedStatus_, WNOHANG) == pid) {
                reaped_ = true;
                return false;
            }
        }
        // The time is up but the process is still running; the caller goes on to kill and reap it.
        return false;
    }

    // True when the process was killed, false when it had ended by itself (status in status).
    bool KillAndReap(pid_t pid, int& status)
    {
        int raw = reapedStatus_;
        bool killed = false;
        // WaitForTemporaryFile has already reaped this process, so its pid may belong to another
        // one by now and must not be signalled. The flag is cleared for the next run.
        if (reaped_) {
            reaped_ = false;
        } else {
            // The signal is also accepted by a process that has ended but is not yet reaped. The
            // wait status, not the result of kill, tells which came first.
            killed = ::kill(pid, SIGKILL) == 0;
            ::waitpid(pid, &raw, 0);
        }
        if (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL)
            return true;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return !killed;
    }

    // Every file as it must be whatever the moment of the kill.
    std::string Damage() const
    {
        const IniFile ini(dir_.filePath("settings.ini"));
        if (!ini.readError().isEmpty())
            return ini.readError().toStdString();
        // One value near the start and one at the very end must both survive, so a file cut short
        // in between is caught.
        if (ini.readString("Trailer", "end", {}) != "1"
            || ini.readString("0", "name", {}) != "Office")
            return "settings.ini lost lines: " + Bytes("settings.ini").left(200).toStdString();
        // Cut-off JSON parses to a null document and a missing file reads as empty bytes; neither
        // is an object.
        if (!QJsonDocument::fromJson(Bytes("machine.json")).isObject())
            return "machine.json is no longer whole";
        return {};
    }

    QStringList Debris() const
    {
        // Hidden files are included, since a temporary name may begin with a dot.
        return QDir(dir_.path()).entryList({"*.quillon-*"}, QDir::Files | QDir::Hidden);
    }

    QByteArray Output() const { return Bytes("out.txt"); }

private:
    void Put(const char* name, const QByteArray& bytes) const
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    QByteArray Bytes(const char* name) const
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool SawTemporaryFile()
    {
        alignas(inotify_event) char buffer[4096];
        bool seen = false;
        // Reads on even after a match, because Drain relies on the queue being empty afterwards.
        for (ssize_t got; (got = ::read(inotify_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::strstr(event->name, ".quillon-"))
                    seen = true;
                // Events vary in length: with the 16-byte header and a name field of 32 bytes, the
                // next one starts 48 bytes further on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }
    void Drain() { SawTemporaryFile(); }

    QTemporaryDir dir_;
    int inotify_ = -1;
    // Carries the early end of a process, with its status below, from WaitForTemporaryFile to
    // KillAndReap.
    bool reaped_ = false;
    int reapedStatus_ = 0;
    std::vector<QByteArray> owned_;
    std::vector<char*> environment_;
};

Figures RunKillLoop(unsigned seed)
{
    World world;
    // A fixed seed repeats the same choices in each test run, though the timing of the processes
    // still varies.
    std::mt19937 random(seed);
    Figures figures;
    // Activations write settings.ini (LastActive, which changes with the profile) and the
    // machine's state; the others are killed while they start, hold the lock or wait.
    static const char* const kActivations[][2] = {
        {"-as", "0"}, {"-as", "1"}, {"-a", "0"}, {"-a", "1"}};
    static const char* const kOthers[][2] = {{"-h", ""}, {"", ""}};
    for (int run = 0; run < kRunsPerWorld; ++run) {
        const bool atCreation = random() % 2 == 0;
        // A run that waits for a temporary file needs an activation, which writes files. Of the
        // other half two thirds are activations too, so about 250 of 300 runs activate a profile
        // and 50 do not.
        const bool activation = atCreation || random() % 3 != 0;
        const auto& start = activation ? kActivations[random() % std::size(kActivations)]
                                       : kOthers[random() % std::size(kOthers)];
        const pid_t pid = world.Start(start[0], start[1]);
        if (pid <= 0) {
            figures.damage.push_back("could not start the program");
            // Ends only the kills; the closing checks still run.
            break;
        }
        ++figures.runs;
        if (atCreation) {
            if (world.WaitForTemporaryFile(pid))
                ++figures.killedAtCreation;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % kLongestDelayMs));
        }
        int status = 0;
        if (world.KillAndReap(pid, status)) {
            if (!atCreation)
                ++figures.killedAfterDelay;
        } else {
            ++figures.endedByThemselves;
            // Only an activation ends by itself here (headless), after an error-free run.
            if (status != 0 || !world.Output().contains("Done"))
                ++figures.failedByThemselves;
        }
        // Checked after each run, so the first message names the run that did the damage.
        if (const std::string damage = world.Damage(); !damage.empty())
            figures.damage.push_back("after run " + std::to_string(run) + ": " + damage);
    }

    // Every following start works, and its writes (LastActive changes) take the debris away.
    for (const char* profile : {"1", "0"}) {
        // These starts are not killed. Profile 0 follows profile 1, so the second one changes
        // LastActive whatever the kills left there.
        const pid_t pid = world.Start("-as", profile);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || !world.Output().contains("Done"))
            figures.damage.push_back("a start after the kills did not apply the profile");
    }
    // Looked at only now, since a killed run may well leave its temporary file until a later
    // write.
    if (const QStringList debris = world.Debris(); !debris.isEmpty())
        figures.damage.push_back("left behind: " + debris.join(' ').toStdString());
    if (const std::string damage = world.Damage(); !damage.empty())
        figures.damage.push_back("at the end: " + damage);
    return figures;
}

TEST(KillLoopSystemTest, KillsAtAnyMomentLeaveEveryFileWholeAndEveryNextStartWorking)
{
    // The async policy gives each loop its own thread, and the seeds 1000 to 1003 give each its
    // own sequence.
    std::vector<std::future<Figures>> worlds;
    for (int i = 0; i < kWorlds; ++i)
        worlds.push_back(std::async(std::launch::async, RunKillLoop, 1000u + unsigned(i)));
    Figures total;
    for (auto& world : worlds) {
        // Waits for that loop and rethrows an exception from it.
        const Figures figures = world.get();
        total.runs += figures.runs;
        total.killedAtCreation += figures.killedAtCreation;
        total.killedAfterDelay += figures.killedAfterDelay;
        total.endedByThemselves += figures.endedByThemselves;
        total.failedByThemselves += figures.failedByThemselves;
        total.damage.insert(total.damage.end(), figures.damage.begin(), figures.damage.end());
    }
    std::printf("runs %d: killed right at a temporary file's creation %d, after a random delay %d; "
                "ended by themselves %d (of which failed %d)\n",
                total.runs, total.killedAtCreation, total.killedAfterDelay, total.endedByThemselves,
                total.failedByThemselves);
    EXPECT_GE(total.runs, 1000);
    // About 600 of the 1200 runs aim at this moment. The floor keeps the test from passing when
    // the watch hardly ever sees a file.
    EXPECT_GT(total.killedAtCreation, 100);
    EXPECT_EQ(total.failedByThemselves, 0);
    for (const std::string& damage : total.damage)
        ADD_FAILURE() << damage;
}

} // namespace
} // namespace quillon
