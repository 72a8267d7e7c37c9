#pragma once

#include "SystemCommand.h"

#include <QString>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

// A local account made for one test (root only) and removed with everything it owns.
class ThrowawayAccount {
public:
    ThrowawayAccount(const QString& name, const QString& password) : name_(name)
    {
        created_ =
            runCommand({"useradd", "--create-home", "--shell", "/bin/sh", name}).exitCode == 0;
        if (created_ && !password.isEmpty())
            created_ =
                runCommand({"chpasswd"}, (name + u':' + password + u'\n').toUtf8()).exitCode == 0;
    }
    ~ThrowawayAccount() { runCommand({"userdel", "--remove", "--force", name_}); }
    ThrowawayAccount(const ThrowawayAccount&) = delete;
    ThrowawayAccount& operator=(const ThrowawayAccount&) = delete;

    bool created() const { return created_; }
    const QString& name() const { return name_; }
    uid_t uid() const
    {
        const passwd* entry = ::getpwnam(name_.toLocal8Bit().constData());
        return entry != nullptr ? entry->pw_uid : static_cast<uid_t>(-1);
    }

    // argv that runs a program as this account, with a clean environment.
    QStringList asThisAccount(const QStringList& argv) const
    {
        return QStringList{"setpriv",       "--reuid=" + name_, "--regid=" + name_,
                           "--init-groups", "--reset-env",      "--"}
        + argv;
    }

private:
    QString name_;
    bool created_ = false;
};
