#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quillon::test {

QByteArray FileBytes(const QString& path);
void PutFile(const QString& path, const QByteArray& bytes);

// A fresh folder per test and the path of a settings.ini in it (not created).
class SettingsFolderFixture {
public:
    SettingsFolderFixture();
    QString settingsPath() const;
    QString filePath(const QString& name) const;
    // Writes the bytes to settings.ini and returns its path.
    QString settingsWith(const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

} // namespace quillon::test
