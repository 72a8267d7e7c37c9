#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quillon {

// The two file dialogs of the scripts editor. Each gets the window that owns it and the folder
// to start in, and returns the chosen file's full path, or "" when the user cancels.
struct ScriptFileDialogs {
    using Chooser = std::function<QString(QWidget* owner, const QString& startFolder)>;
    Chooser chooseNew; // dlgSaveScript: a new script file
    Chooser chooseExisting; // dlgOpenScript: an existing script file
};

// The toolkit's file dialogs with the scripts' filters.
ScriptFileDialogs StandardScriptFileDialogs();

} // namespace quillon
