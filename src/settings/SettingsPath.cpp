#include "settings/SettingsPath.h"

#include "settings/SettingsPathInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace quillon {

namespace {

const QString kFileName = QStringLiteral("settings.ini");

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

QString ConfigHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Symbolic links resolved (/bin is /usr/bin on a merged system); a folder that does not exist
// compares by its cleaned path.
QString Canonical(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool IsWritableFolder(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

QString SettingsPath()
{
    const QString named = qEnvironmentVariable("QUILLON_SETTINGS");
    if (!named.isEmpty())
        return QFileInfo(named).absoluteFilePath();
    return SettingsPathFor(ExecutableFolder());
}

QString SettingsPathFor(const QString& folder)
{
    const QString beside = QDir(folder).filePath(kFileName);
    if (QFileInfo::exists(beside))
        return beside;
    if (!IsInstalledProgramFolder(folder) && IsWritableFolder(folder))
        return beside;
    return QDir(ConfigHome()).filePath(QStringLiteral("Quillon/") + kFileName);
}

bool IsInstalledProgramFolder(const QString& executableFolder)
{
    const QString folder = Canonical(executableFolder);
    static const QStringList programFolders = {
        QStringLiteral(QUILLON_INSTALL_BINDIR),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/bin"),
        QStringLiteral("/usr/sbin"),
        QStringLiteral("/sbin"),
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/local/sbin"),
    };
    for (const QString& programFolder : programFolders) {
        if (Canonical(programFolder) == folder)
            return true;
    }
    return QFileInfo(folder + QStringLiteral("/../share/quillon")).isDir();
}

QString SettingsFolder()
{
    return QFileInfo(SettingsPath()).absolutePath() + QLatin1Char('/');
}

} // namespace quillon
