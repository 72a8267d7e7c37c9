/*
 * Times how long it takes to put a static IPv4 setup on a veth link, once through
 * LinuxAdapterConfigService and once through a shell script, and how long reading the adapters
 * back takes as links are added. The program runs as two processes: the first starts itself again
 * under unshare with a variable set, and the second sees that variable, prepares its own mounts
 * and the qa0/qb0 pair, then runs the benchmarks. Both apply benchmarks change qa0, so
 * PrepareSandbox must have succeeded before they start, while the reading benchmark makes and
 * deletes its own links.
 */
#include "platform/linux/LinuxAdapterConfigService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace quillon {
namespace {

// The outer process sets this to "1" and the child inherits it. With any other value main starts a
// child instead of running benchmarks, so without it each run would start another.
const char* const kInsideVariable = "QUILLON_NET_SANDBOX";

bool Run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // "ip -batch -" reads commands until its input ends, so the channel is closed after the data;
    // left open, ip would wait for more until the time limit.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // True only for a program that started, ended by itself within 60 seconds and returned 0.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Two end states, taken in turn so that every iteration really changes the link.
struct Profile {
    QString address, mask, prefix, gateway1, gateway2, dns1, dns2;
};
const Profile kProfiles[2] = {
    {"10.1.0.5", "255.255.255.0", "24", "10.1.0.1", "10.1.0.2", "10.1.0.53", "10.1.0.54"},
    {"10.2.0.5", "255.255.0.0", "16", "10.2.0.1", "10.2.0.2", "10.2.0.53", "10.2.0.54"},
};

// The pointer refers to an object held by the list, so it must not be used after the list is gone.
// Null when no adapter has that id.
AdapterConfig* Find(AdapterConfigList& list, const QString& settingId)
{
    for (auto& config : list)
        if (config->SettingID() == settingId)
            return config.get();
    return nullptr;
}

void ApplyThroughBackend(benchmark::State& state)
{
    LinuxAdapterConfigService service;
    std::size_t turn = 0;
    for (auto _ : state) {
        const Profile& p = kProfiles[turn++ % 2];
        // Connecting is inside the loop, so each measured time includes listing the adapters as
        // well as the three changes.
        AdapterConfigList list = service.Connect();
        AdapterConfig* adapter = Find(list, "{qa0}");
        // Runs left to right and stops at the first step that is not rc::Done; a missing adapter
        // counts as a failure too.
        const bool done = adapter && adapter->EnableStatic({p.address}, {p.mask}) == rc::Done
            && adapter->SetGateways({p.gateway1, p.gateway2}, QStringList{"1", "2"}) == rc::Done
            && adapter->SetDNSServerSearchOrder(QStringList{p.dns1, p.dns2}) == rc::Done;
        if (!done)
            state.SkipWithError("the backend refused the profile");
    }
}

void ApplyThroughIpScript(benchmark::State& state)
{
    std::size_t turn = 0;
    for (auto _ : state) {
        const Profile& p = kProfiles[turn++ % 2];
        if (!Run(QStringLiteral("/bin/sh"),
                 {QStringLiteral(QUILLON_APPLY_SCRIPT), "qa0", p.address + '/' + p.prefix,
                  p.gateway1, p.gateway2, p.dns1, p.dns2}))
            state.SkipWithError("the ip script failed");
    }
}

// Connect() and every property of every adapter, with N extra veth links of one address each
// (their peers live in another namespace so that only N links are added here).
void ConnectAndReadAll(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    // The sleeping process keeps a second network namespace alive, named by its process id, to
    // take the peer ends.
    QProcess holder;
    holder.start(QStringLiteral("unshare"),
                 {QStringLiteral("-n"), QStringLiteral("sleep"), QStringLiteral("600")});
    holder.waitForStarted();
    // unshare makes the namespace and then becomes sleep under the same process id. Until the exe
    // link changes, that id may still stand for our own namespace, and the peers would land here.
    while (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(holder.processId()))
               .endsWith("unshare"))
        ;
    QByteArray batch;
    for (int i = 0; i < links; ++i) {
        const QByteArray name = "qv" + QByteArray::number(i);
        batch += "link add " + name + " type veth peer name qp" + QByteArray::number(i) + " netns "
            + QByteArray::number(holder.processId()) + "\nlink set " + name + " up\naddr add 10.9."
            + QByteArray::number(i / 250) + '.' + QByteArray::number(i % 250 + 1) + "/16 dev "
            + name + '\n';
    }
    if (!Run(QStringLiteral("ip"), {QStringLiteral("-batch"), QStringLiteral("-")}, batch))
        state.SkipWithError("could not make the links");

    LinuxAdapterConfigService service;
    std::size_t read = 0;
    for (auto _ : state) {
        for (const auto& adapter : service.Connect()) {
            const AdapterState adapterState = adapter->ReadState();
            read += adapter->SettingID().size() + adapter->MACAddress().size()
                + adapter->ServiceName().size() + adapter->Name().description.size()
                + adapterState.dnsDomain.size() + (adapter->IPEnabled() ? 1 : 0)
                + adapterState.addresses.size() + adapterState.gateways.size()
                + adapterState.dnsServers.value_or(QStringList()).size();
        }
    }
    // The summed sizes serve only to give every read a use, so that the compiler cannot drop them.
    benchmark::DoNotOptimize(read);
    // Counts the added links only; lo, qa0 and qb0 are listed besides them.
    state.counters["links"] = links;

    // The function runs again for the next link count in the same namespace, so the qv names must
    // be free by then. Deleting one end of a veth pair removes its peer as well.
    QByteArray cleanup;
    for (int i = 0; i < links; ++i)
        cleanup += "link del qv" + QByteArray::number(i) + '\n';
    Run(QStringLiteral("ip"), {QStringLiteral("-batch"), QStringLiteral("-")}, cleanup);
    holder.kill();
    holder.waitForFinished();
}

BENCHMARK(ApplyThroughBackend)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyThroughIpScript)->Unit(benchmark::kMillisecond);
BENCHMARK(ConnectAndReadAll)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The private machine the benchmarks change: this namespace's links, an overlay over /etc for
// resolv.conf, an empty /run (no system bus, our own DHCP state) and this namespace's /sys.
bool PrepareSandbox(QTemporaryDir& layers)
{
    // An overlay needs both directories to exist beforehand and to share one file system, hence
    // one temporary directory for the two.
    QDir().mkpath(layers.filePath("upper"));
    QDir().mkpath(layers.filePath("work"));
    // Writes to /etc land in the upper directory and leave the real files alone. sysfs is mounted
    // anew because a mount shows the links of the network namespace it was made in.
    return Run("mount",
               {"-t", "overlay", "overlay", "-o",
                QStringLiteral("lowerdir=/etc,upperdir=%1,workdir=%2")
                    .arg(layers.filePath("upper"), layers.filePath("work")),
                "/etc"})
        && Run("mount", {"-t", "tmpfs", "tmpfs", "/run"})
        && Run("mount", {"-t", "sysfs", "sysfs", "/sys"}) && Run("ip", {"link", "set", "lo", "up"})
        && Run("ip", {"link", "add", "qa0", "type", "veth", "peer", "name", "qb0"})
        && Run("ip", {"link", "set", "qa0", "up"}) && Run("ip", {"link", "set", "qb0", "up"});
}

} // namespace
} // namespace quillon

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariable(quillon::kInsideVariable) != QLatin1String("1")) {
        qputenv(quillon::kInsideVariable, "1");
        // -r maps the user to root in a new user namespace, which permits the mounts; -m and -n
        // give private mounts and links.
        QStringList arguments{QStringLiteral("-rmn"), QCoreApplication::applicationFilePath()};
        arguments += QCoreApplication::arguments().mid(1);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral("unshare"), arguments);
        // -1 waits without a limit, as benchmarks can outlast the default 30 seconds.
        child.waitForFinished(-1);
        return child.exitCode();
    }
    // Holds the upper layer of /etc, so it must live until the benchmarks are done; its destructor
    // removes the directory.
    QTemporaryDir layers;
    if (!layers.isValid() || !quillon::PrepareSandbox(layers)) {
        std::cerr << "could not prepare the namespace\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
