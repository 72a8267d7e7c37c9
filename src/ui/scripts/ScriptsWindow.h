#pragma once

#include "ui/scripts/ScriptFile.h"
#include "ui/scripts/ScriptFileDialogs.h"
#include "ui/scripts/ScriptLexers.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <stdexcept>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;
class QsciLexer;
class QsciScintilla;

namespace quillon {

// A pause field that does not hold an integer: "'<text>' is not a valid integer value".
class ScriptPauseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scripts editor: the before and after scripts of one profile, their texts and pauses.
// Each showing reloads everything from settings.ini and the two files; OK writes them back,
// closing in any other way writes nothing.
class ScriptsWindow : public QWidget {
    Q_OBJECT
public:
    // The section of the profile the main window shows; asked once per showing, and that
    // profile is the one OK writes, whatever the main window shows by then.
    using SectionSource = std::function<QString()>;

    explicit ScriptsWindow(SectionSource currentSection,
                           ScriptFileDialogs dialogs = StandardScriptFileDialogs(),
                           QWidget* parent = nullptr);

    // The window this one is centred over each time it is shown.
    void SetCentreOver(QWidget* window);
    // The profile section this showing works on.
    const QString& Section() const { return section_; }

    void FormShow();
    void LoadScript();
    void tabBeforeAfterChanging();
    void tabBeforeAfterChange();
    void bicNewClick();
    void bicOpenClick();
    void bicClearClick();
    void btnSaveClick();
    void btnCancelClick();
    void FormClose();

signals:
    // OK has written the profile of this section; the main window reloads it.
    void profileStored(const QString& section);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One tab's script while the window is open.
    struct Script {
        QString path; // as stored: relative to the program folder, or absolute
        QStringList text;
        int delay = 0;
        ScriptEncoding encoding = ScriptEncoding::EightBit;
        QString lineBreak = PlatformLineBreak();
        // OK leaves the file as it is and its text is only shown: it could not be read, or it
        // holds a zero byte (a program rather than a script), which the editor cannot carry.
        bool keptAsIs = false;
    };

    void BuildWindow();
    QsciScintilla& Editor();
    void BuildEditor();
    void ConnectHandlers();
    void ApplyTexts();
    void tabChanged(int index);
    void StoreCurrentTab();
    void ChooseScript(const ScriptFileDialogs::Chooser& choose, bool createEmpty);
    void ReadInto(Script& script);
    void WriteBack(const Script& script) const;
    QString StartFolder() const;
    void UseHighlighter(ScriptHighlighter highlighter);
    void FitGutter();
    QStringList EditorLines();
    Script& ShownScript() { return scripts_[shownTab_]; }

    SectionSource currentSection_;
    ScriptFileDialogs dialogs_;
    QPointer<QWidget> centreOver_;
    QString section_;
    std::array<Script, 2> scripts_{};
    QString CurrentPath;
    int shownTab_ = 0;

    std::array<QsciLexer*, 4> lexers_{};
    QTabBar* tabBeforeAfter = nullptr;
    QToolButton* bicNew = nullptr;
    QToolButton* bicOpen = nullptr;
    QToolButton* bicClear = nullptr;
    QLabel* lblScriptPath = nullptr;
    QWidget* editorPage_ = nullptr;
    QsciScintilla* SynScript = nullptr;
    // Over the disabled editor: why nothing can be typed yet.
    QLabel* lblNoScript_ = nullptr;
    QLineEdit* txtSecToWait = nullptr;
    QLabel* lblSecToWait = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace quillon
