#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <string>
#include <sys/prctl.h>

namespace quillon::test {

// A CUPS scheduler of the test's own on a socket in a temporary folder. Constructing it points
// this process (and every program it starts) at that scheduler, with a private HOME so that the
// user's default goes to a file of the test. It must run as root: cupsd runs jobs as lp.
class PrivateCupsd {
public:
    PrivateCupsd()
    {
        for (const char* folder :
             {"root", "spool", "cache", "state", "tmp", "log", "home", "client"})
            QDir().mkpath(path(folder));
        // cupsd runs jobs as lp, which must be able to reach its folders.
        QFile::setPermissions(folder_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther);
        write("cupsd.conf",
              "Listen " + socket().toUtf8()
                  + "\nLogLevel warn\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n")
                  .arg(folder_.path())
                  .toUtf8());
        // A crashing test must not leave its scheduler running.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start(QStringLiteral("cupsd"),
                      {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        daemon_.waitForStarted();
        for (int i = 0; i < 600 && !QFileInfo::exists(socket());
             ++i) // up to 30 s on a loaded machine
            QThread::msleep(50);

        // The client side: this process and every command it runs use the private server.
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        qputenv("CUPS_SERVERROOT", path("client").toLocal8Bit());
        qputenv("HOME", path("home").toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }

    ~PrivateCupsd()
    {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    bool running() const
    {
        return daemon_.state() == QProcess::Running && QFileInfo::exists(socket());
    }
    // What cupsd said, for a failure message.
    std::string diagnostics()
    {
        QFile log(path("log/error_log"));
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        return (daemon_.readAllStandardError() + logged).toStdString();
    }
    QString socket() const { return path("cups.sock"); }
    QString path(const QString& name) const { return folder_.filePath(name); }

private:
    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }

    QTemporaryDir folder_;
    QProcess daemon_;
};

} // namespace quillon::test
