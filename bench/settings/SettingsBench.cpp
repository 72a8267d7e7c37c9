// Reading one profile and writing one key of settings.ini (6, 100 and 10,000 sections: the cost
// should grow at most linearly), next to the floor: reading and rewriting the same file with a
// plain QFile.
#include "settings/IniFile.h"
#include "settings/Profile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

using quillon::IniFile;

QByteArray ProfileSection(int number)
{
    const QByteArray n = QByteArray::number(number);
    return "[" + n + "]\nname=Profile " + n
        + "\nDeviceID=0\nIPradio=1\n"
          "IPList=192.168.0."
        + QByteArray::number(number % 250)
        + ":255.255.255.0|10.0.0.2:255.0.0.0|\n"
          "GatewayList=192.168.0.1|\nDNSradio=1\nDNSList=192.168.0.1|8.8.8.8|\nWINSList=\n"
          "chkIP=1\nchkDNS=1\nchkComputername=0\nchkWorkgroup=0\nchkDNSDomain=0\nchkWINS=0\n"
          "chkScript=0\nchkPrinter=0\nComputerName=pc-"
        + n
        + "\nWorkgroup=WORKGROUP\n"
          "DNSDomain=example.org\nPrinterName=Laser\nScriptPath=before.sh\nScriptPath2=after.sh\n"
          "ScriptDelayBefore=0\nScriptDelayAfter=0\nShowInTray=1\n\n";
}

// One file per size, made once for the whole run.
const QString& SettingsFile(int sections)
{
    // Both statics live until the program ends. Benchmarks that ask for the same size share one
    // file, including what the write benchmarks have left in it.
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto found = files.find(sections);
    if (found == files.end()) {
        QByteArray bytes = "[Settings]\nLanguage=en\nTop=200\nLeft=200\nDevices=0\n\n";
        for (int i = 0; i < sections; ++i)
            bytes += ProfileSection(i);
        const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(sections));
        // The file is closed at the end of this block, which flushes it before a caller gets the
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the benchmark file");
        found = files.emplace(sections, path).first;
    }
    // Inserting into a std::map moves none of its elements, so callers may keep this reference
    // while files of other sizes are added.
    return found->second;
}

// Section 3 of 6, 50 of 100 and 5000 of 10,000: about half of the file lies before it.
QString MiddleSection(const benchmark::State& state)
{
    return QString::number(state.range(0) / 2);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void ReadProfileFloor(benchmark::State& state)
{
    const QString& path = SettingsFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(path));
}

void ReadProfile(benchmark::State& state)
{
    const QString& path = SettingsFile(int(state.range(0)));
    const QString section = MiddleSection(state);
    for (auto _ : state) {
        // Built inside the loop, so its cost counts in each iteration, just as the floor counts
        // opening the file.
        const IniFile ini(path);
        benchmark::DoNotOptimize(
            quillon::LoadProfile(ini, section, quillon::ProfileReader::Editor));
    }
}

void WriteKeyFloor(benchmark::State& state)
{
    const QString& path = SettingsFile(int(state.range(0)));
    for (auto _ : state) {
        // The bytes must be in memory before Truncate empties the file, or nothing would be left
        // to write back.
        const QByteArray bytes = ReadAll(path);
        // Goes out of scope at the end of the iteration, so flushing and closing are timed too.
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    }
}

// The same floor, replacing the file the safe way (temporary file, fdatasync, rename).
void WriteKeyFloorAtomic(benchmark::State& state)
{
    const QString& path = SettingsFile(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray bytes = ReadAll(path);
        QSaveFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        // The rename happens here; a QSaveFile destroyed without commit() drops the new content
        // and leaves the old file.
        out.commit();
    }
}

void WriteKey(benchmark::State& state)
{
    const QString& path = SettingsFile(int(state.range(0)));
    const QString section = MiddleSection(state);
    int round = 0;
    for (auto _ : state) {
        IniFile ini(path);
        // The value alternates between Profile 1 and Profile 0, so each iteration after the first
        // asks for a text other than the one written just before.
        ini.writeString(section, QStringLiteral("name"),
                        QStringLiteral("Profile %1").arg(++round % 2));
    }
}

} // namespace

// The benchmarks share the same three sizes, so that each figure can be set beside its floor.
BENCHMARK(ReadProfileFloor)->Arg(6)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadProfile)->Arg(6)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteKeyFloor)->Arg(6)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteKeyFloorAtomic)->Arg(6)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteKey)->Arg(6)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
