#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// A private folder per test, removed afterwards, with helpers to read and write its files.
class TempFolder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contents);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }

private:
    QTemporaryDir dir_;
};

// A started program runs on its own: waits up to five seconds for the file it writes to end in
// the line "end". Empty when it does not.
inline QByteArray waitForFinishedFile(const QString& path)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray contents = file.readAll();
            if (contents.endsWith("end\n"))
                return contents;
        }
        QThread::msleep(20);
    }
    return {};
}
