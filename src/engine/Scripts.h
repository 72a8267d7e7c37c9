#pragma once

#include "engine/ResultTable.h"
#include "settings/Profile.h"

#include <QString>

namespace quillon {

class ActivationProgress;
class Shell;

// True unless the path names a drive ("C:..."), a network share ("\\server..."), or, on this
// system, starts at the root ("/..."). Shorter than two characters counts as relative.
bool IsRelativePath(const QString& path);
// A relative path taken from the folder that holds settings.ini.
QString ProgramFolderPath(const QString& relativePath);

// Returns after the time, or at once when the application quits; events are processed meanwhile.
void WaitWithMessages(qint64 milliseconds);

// "Wait: 5sec" in the current language.
QString WaitingText(int seconds);

// How starting a script ended: 0 when it started, -3 with the reason in the user's words.
struct ScriptStart {
    StepCode code = StepCode::Done;
    QString reason;
    QString ranAs{}; // the account it runs as when that is not ours, for the row to say
};

// Starts the script file without waiting for it.
ScriptStart StartScript(Shell& shell, const QString& path);

// The first group of an activation: the before script, its result, and its pause. Returns how
// the start ended (0 when there is no script).
ScriptStart RunBeforeScript(ActivationProgress& progress, Shell& shell,
                            const ProfileScript& script);
// The last group: the pause and the after script, when there is one. Without one the row ends
// with BEFORE's outcome: its waiting text goes, and a failed start is not covered by an "OK".
void RunAfterScript(ActivationProgress& progress, Shell& shell, const ProfileScript& script,
                    const ScriptStart& before);

} // namespace quillon
