// Arbitrary bytes as settings.ini: every reader, then one write and a fresh reading of it.
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// In memory where the machine has /dev/shm: each write syncs the file to disk.
QString TemporaryTemplate()
{
    const QString shared = QStringLiteral("/dev/shm");
    const QString folder =
        QFileInfo(shared).isDir() && QFileInfo(shared).isWritable() ? shared : QDir::tempPath();
    return folder + QStringLiteral("/quillon-fuzz-XXXXXX");
}

const QString& SettingsPath()
{
    // Both statics are built on the first call and kept for the whole process, so every input
    // reuses the same path. The folder has to exist before the path is taken from it.
    static QTemporaryDir dir(TemporaryTemplate());
    static const QString path = dir.filePath(QStringLiteral("settings.ini"));
    return path;
}

void Require(bool condition)
{
    // An abort, unlike assert, also works in builds with NDEBUG, and the fuzzer records it as a
    // crash of the current input.
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = SettingsPath();
    {
        // The inner block closes the file and so flushes the bytes before IniFile opens the path.
        // Truncate keeps the tail of a longer earlier input out.
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    quillon::IniFile ini(path);
    const QStringList sections = ini.sectionNames();
    // At most eight sections with eight keys each, so an input full of names stays quick to run.
    for (const QString& section : sections.mid(0, 8)) {
        Require(ini.sectionExists(section));
        for (const QString& key : ini.sectionKeys(section).mid(0, 8)) {
            Require(ini.valueExists(section, key));
            Require(ini.readString(section, key, {}).size() <= 2047);
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
        }
    }
    ini.readString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("en"));

    // Writing into a section that exists must not add one. Without any section the write creates
    // "Settings", and the count goes from 0 to 1.
    const QString target = sections.isEmpty() ? QStringLiteral("Settings") : sections.first();
    ini.writeString(target, QStringLiteral("Fuzz"), QStringLiteral("written"));
    // A second object on the same path, so the value has to come back through the file and not
    // from what the first object holds.
    const quillon::IniFile again(path);
    Require(again.readString(target, QStringLiteral("Fuzz"), {}) == QStringLiteral("written"));
    Require(again.sectionNames().size() == sections.size() + (sections.isEmpty() ? 1 : 0));
    return 0;
}
