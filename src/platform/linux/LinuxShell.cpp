#include "platform/linux/LinuxShell.h"

#include "platform/linux/DetachedProcess.h"
#include "platform/linux/LinuxAccounts.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace quillon {

namespace {

// Scripts are the user's own code, and pages the user's to see: a program restarted under the
// stored account (as root) starts them as the user who restarted it, or not at all when that
// account cannot be taken on.
bool startAsUser(const QString& program, const QStringList& arguments, const QString& folder)
{
    const std::optional<uid_t> user = RestartedFor();
    // startDetached runs the program without a shell, reports a failed exec, and leaves no zombie.
    if (!user)
        return QProcess::startDetached(program, arguments, folder);
    const std::optional<SpawnAccount> account = AccountOf(*user);
    return account && SpawnDetached(program, arguments, {folder, account}).has_value();
}

bool openWithDesktop(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return startAsUser(opener, {target}, {});
}

bool isExecutableFile(const QFileInfo& file)
{
    return file.isFile()
        && ::access(QFile::encodeName(file.absoluteFilePath()).constData(), X_OK) == 0;
}

} // namespace

bool LinuxShell::StartFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    // An absolute path never starts with "-", so no program can take it for an option.
    const QString absolute = file.absoluteFilePath();
    if (isExecutableFile(file))
        return startAsUser(absolute, {}, file.absolutePath());
    return openWithDesktop(absolute);
}

bool LinuxShell::OpenAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    return openWithDesktop(address);
}

} // namespace quillon
