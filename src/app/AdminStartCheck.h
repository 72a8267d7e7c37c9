#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

class Accounts;

enum class AdminStartOutcome {
    GoOn, // start-up continues with the rights this user has
    EndThisInstance, // the program was started again under the stored account
};

// How the check may reach the user when the restart fails.
enum class AdminDialogUse {
    Show, // the administrator dialog, modally
    None, // nobody could see a window (no display): one line on the error stream instead
};

// Start-up's administrator step. An administrator goes straight on. Anyone else is restarted
// under the account stored in settings.ini, unless that account is this user (letters a to z
// compared without case), which counts as a failed restart; after a failure the administrator
// dialog opens unless ADontShow is set. `commandLine` is the program's (program first); the
// restarted instance gets its first argument, and with -a or -as the profile number as well.
AdminStartOutcome AdminStartCheck(Accounts& accounts, const QString& settingsPath,
                                  const QStringList& commandLine, AdminDialogUse dialog);

// The arguments the restarted instance gets from this command line (program first).
QStringList RelaunchArguments(const QStringList& commandLine);

// The name with a to z in upper case and every other character as it is.
QString FoldedUserName(const QString& name);

} // namespace quillon
