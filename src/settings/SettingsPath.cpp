#include "settings/SettingsPath.h"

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
    if (QFileInfo::exists(beside) || ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return beside;
    return QDir(ConfigHome()).filePath(QStringLiteral("Quillon/") + kFileName);
}

QString SettingsFolder()
{
    return QFileInfo(SettingsPath()).absolutePath() + QLatin1Char('/');
}

} // namespace quillon
