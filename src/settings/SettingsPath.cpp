#include "settings/SettingsPath.h"

#include "settings/SettingsPathInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef _WIN32
#include <QTemporaryFile>

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quillon {

namespace {

const QString kFileName = QStringLiteral("settings.ini");

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QFileInfo(QString::fromWCharArray(path, static_cast<qsizetype>(length))).absolutePath();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
#endif
}

#ifdef _WIN32
// The roaming application data folder, %APPDATA%.
QString ConfigHome()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (QDir::isAbsolutePath(appData))
        return appData;
    return QDir::homePath() + QStringLiteral("/AppData/Roaming");
}

// A folder's access list, not its attributes, says whether we may write there (Program Files is
// not read-only, yet closed to users): only trying tells.
bool IsWritableFolder(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("quillon-probe-XXXXXX")));
    return probe.open();
}
#else
QString ConfigHome()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

bool IsWritableFolder(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}
#endif

// Symbolic links resolved (/bin is /usr/bin on a merged system); a folder that does not exist
// compares by its cleaned path.
QString Canonical(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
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
