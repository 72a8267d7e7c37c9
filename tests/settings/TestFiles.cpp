/*
 * Gives settings tests a temporary folder and raw access to the bytes of files in it. Failures
 * throw, so a test stops at the cause and not at a later comparison with empty data.
 */
#include "TestFiles.h"

#include <QFile>
#include <stdexcept>

namespace quillon::test {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

SettingsFolderFixture::SettingsFolderFixture()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

QString SettingsFolderFixture::settingsPath() const
{
    return filePath(QStringLiteral("settings.ini"));
}

QString SettingsFolderFixture::filePath(const QString& name) const
{
    // Only builds the path; subfolders must be made by the caller.
    return dir_.filePath(name);
}

QString SettingsFolderFixture::settingsWith(const QByteArray& bytes) const
{
    PutFile(settingsPath(), bytes);
    return settingsPath();
}

} // namespace quillon::test
