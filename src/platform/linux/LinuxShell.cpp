#include "platform/linux/LinuxShell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace quillon {

namespace {

// startDetached runs the program without a shell, reports a failed exec, and leaves no zombie.
bool openWithDesktop(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return QProcess::startDetached(opener, {target});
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
        return QProcess::startDetached(absolute, {}, file.absolutePath());
    return openWithDesktop(absolute);
}

bool LinuxShell::OpenAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    return openWithDesktop(address);
}

} // namespace quillon
