// Calls one service operation and prints its result, for the system tests:
//   computer-name | set-computer-name NAME | workgroup | join-workgroup NAME
//   current-user | is-admin | relaunch USER PROGRAM [ARGUMENT...]  (the password is read from
//   stdin)
#include "platform/linux/identity/LinuxMachineIdentity.h"
#include "platform/linux/session/LinuxAccounts.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the operation and args[1] its first argument.
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString command = args.front();
    QTextStream out(stdout);
    quillon::LinuxMachineIdentity identity;
    quillon::LinuxAccounts accounts;

    // An operation with the wrong number of arguments fails its own condition and falls through to
    // the last else, so it exits with 2 just like an unknown one.
    if (command == u"computer-name")
        out << identity.ComputerName() << '\n';
    else if (command == u"set-computer-name" && args.size() == 2)
        out << (identity.SetComputerName(args[1]) ? "true" : "false") << '\n';
    else if (command == u"workgroup")
        out << identity.WorkgroupName() << '\n';
    else if (command == u"join-workgroup" && args.size() == 2)
        out << identity.JoinWorkgroup(args[1]) << '\n';
    else if (command == u"current-user")
        out << accounts.CurrentUserName() << '\n';
    else if (command == u"is-admin")
        out << (accounts.IsUserAdmin() ? "true" : "false") << '\n';
    else if (command == u"relaunch" && args.size() >= 3) {
        // Only the first line is taken, without its newline; empty input gives an empty password.
        std::string password;
        std::getline(std::cin, password);
        // For "relaunch bob /bin/echo a b", args[1] is bob, args[2] is /bin/echo and mid(3) is {a,
        // b}.
        out << accounts.RelaunchAsUser(args[1], QString(), QString::fromStdString(password),
                                       args[2], args.mid(3))
            << '\n';
    } else
        return 2;
    // Zero means that the operation was called, even if it printed "false"; callers must read the
    // output.
    return 0;
}
