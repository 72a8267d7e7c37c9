#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A private world for the quillon binary: its own settings.ini, simulated machine and runtime
// folder (so single-instance tests never meet another test's instance), no display.
class QuillonWorld {
public:
    QuillonWorld();

    void WriteSettings(const QByteArray& contents) const;
    // A file of this world (a profile to import, say).
    QString FilePath(const QString& name) const;
    // A profile an administrator provides; the folder of them is this world's own, never the
    // system's.
    void ProvideProfile(const QString& fileName, const QByteArray& contents) const;
    void MakeSettingsUnwritable() const;
    QByteArray Settings() const;
    // The calls of the simulated machine that changed something.
    QJsonArray MachineCalls() const;
    QString RuntimeFolder() const;
    // True once a file whose name contains the instance name and ends in suffix is there.
    bool WaitForRuntimeFile(const QString& suffix, int timeoutMs) const;

    // Later starts get no XDG_RUNTIME_DIR and this folder as their temporary folder.
    void UseTemporaryFolderOnly(const QString& folder);
    // Later starts get no QT_QPA_PLATFORM either: a machine without a display, as over SSH.
    void LeaveThePlatformUnchosen();

    // Started, not waited for.
    std::unique_ptr<QProcess> Start(const QStringList& arguments) const;

    struct Result {
        bool finished = false;
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs to its end (at most timeoutMs).
    Result Run(const QStringList& arguments, int timeoutMs = 15000) const;

private:
    QTemporaryDir dir_;
    QString temporaryFolder_;
    bool platformUnchosen_ = false;
};

// Reads what the process has written so far until it contains text (at most timeoutMs).
bool WaitForOutput(QProcess& process, const QByteArray& text, int timeoutMs);

inline const QByteArray kTwoProfiles =
    "[Settings]\nLanguage=en\n"
    "[Device0]\nSettingID={sim0}\n"
    "[0]\nname=Office\nDeviceID=0\nchkIP=1\nIPradio=1\n"
    "IPList=10.0.0.5:255.0.0.0|\nGatewayList=10.0.0.254|\nchkDNS=1\nDNSradio=1\n"
    "DNSList=10.0.0.53|\n"
    "[1]\nname=Broken\nDeviceID=0\nchkIP=1\nIPradio=1\nIPList=999.0.0.5:255.0.0.0|\n"
    "chkDNS=1\nDNSradio=0\n";
