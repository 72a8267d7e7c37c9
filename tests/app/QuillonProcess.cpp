/*
 * Starts the quillon binary in a throwaway environment and reads back what it leaves there. The
 * constructor lays out a temporary folder with a runtime folder and a machine description, and the
 * writing methods change files in it. Start builds an environment pointing at those files, and Run
 * adds waiting and collecting on top. That environment is put together anew at each Start, so the
 * two setters affect only processes started after them.
 */
#include "QuillonProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QThread>

namespace {

// The SettingID {sim0} is the one kTwoProfiles names under [Device0]. There is no "calls" entry
// yet, so MachineCalls gives an empty array until one is written.
const QByteArray kMachine =
    R"({"adapters":[{"SettingID":"{sim0}","Caption":"[00000001] sim","IPAddress":["10.0.0.1"],)"
    R"("IPSubnet":["255.0.0.0"]}]})";

void WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QuillonWorld::QuillonWorld()
{
    QDir(dir_.path()).mkdir("run");
    // The XDG specification wants a runtime folder with mode 0700; mkdir alone would leave the
    // mode to the umask.
    QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(dir_.filePath("machine.json"), kMachine);
}

void QuillonWorld::WriteSettings(const QByteArray& contents) const
{
    WriteFile(dir_.filePath("settings.ini"), contents);
}

QString QuillonWorld::FilePath(const QString& name) const
{
    return dir_.filePath(name);
}

void QuillonWorld::ProvideProfile(const QString& fileName, const QByteArray& contents) const
{
    QDir(dir_.path()).mkdir("provided");
    WriteFile(dir_.filePath("provided/" + fileName), contents);
}

void QuillonWorld::MakeSettingsUnwritable() const
{
    // A folder where settings.ini belongs: it reads as empty and no write can replace it,
    // whoever runs the test (file modes do not bind root).
    QFile::remove(dir_.filePath("settings.ini"));
    QDir(dir_.path()).mkdir("settings.ini");
}

QByteArray QuillonWorld::Settings() const
{
    return ReadFile(dir_.filePath("settings.ini"));
}

QJsonArray QuillonWorld::MachineCalls() const
{
    // Each step falls back to an empty value, so a missing or unparsable file also ends as an
    // empty array.
    return QJsonDocument::fromJson(ReadFile(dir_.filePath("machine.json")))
        .object()
        .value("calls")
        .toArray();
}

QString QuillonWorld::RuntimeFolder() const
{
    return dir_.filePath("run");
}

bool QuillonWorld::WaitForRuntimeFile(const QString& suffix, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // QDir::System is what makes Qt list sockets; QDir::Files alone would find only the lock.
        const QStringList names =
            QDir(RuntimeFolder())
                .entryList({"*DD46D5CA-05FF-4E88-94FA-2EE8BE7E2ED3*" + suffix},
                           QDir::Files | QDir::System | QDir::Hidden);
        if (!names.isEmpty())
            return true;
        // Checked after the look at the folder, so a timeout of 0 still looks once.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

void QuillonWorld::UseTemporaryFolderOnly(const QString& folder)
{
    temporaryFolder_ = folder;
}

void QuillonWorld::LeaveThePlatformUnchosen()
{
    platformUnchosen_ = true;
}

std::unique_ptr<QProcess> QuillonWorld::Start(const QStringList& arguments) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (platformUnchosen_)
        env.remove("QT_QPA_PLATFORM");
    else
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLON_PLATFORM", "sim");
    env.insert("QUILLON_SIM_STATE", dir_.filePath("machine.json"));
    env.insert("QUILLON_SETTINGS", dir_.filePath("settings.ini"));
    env.insert("QUILLON_PROVIDED_PROFILES", dir_.filePath("provided"));
    // Either the runtime folder is named or TMPDIR is, the variable QDir::tempPath reads on Unix.
    if (temporaryFolder_.isEmpty()) {
        env.insert("XDG_RUNTIME_DIR", RuntimeFolder());
    } else {
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", temporaryFolder_);
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(QUILLON_BINARY, arguments);
    process->waitForStarted();
    return process;
}

QuillonWorld::Result QuillonWorld::Run(const QStringList& arguments, int timeoutMs) const
{
    auto process = Start(arguments);
    Result result;
    result.finished = process->waitForFinished(timeoutMs);
    // The result keeps the first wait's answer: a process killed here counts as not finished,
    // though its output is still collected.
    if (!result.finished) {
        process->kill();
        process->waitForFinished();
    }
    result.exitCode = process->exitCode();
    result.out = process->readAllStandardOutput();
    result.err = process->readAllStandardError();
    return result;
}

bool WaitForOutput(QProcess& process, const QByteArray& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray seen;
    while (!deadline.hasExpired()) {
        process.waitForReadyRead(50);
        // Gathered over the rounds because text may arrive split. What is read here is gone from
        // the process, so a later read gives only what followed.
        seen += process.readAllStandardOutput();
        if (seen.contains(text))
            return true;
        // Asked only after reading, so the last words of a process that has ended are still
        // searched.
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}
