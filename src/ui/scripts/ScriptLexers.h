#pragma once

#include <QFont>
#include <QString>
#include <Qsci/qscilexercustom.h>
#include <optional>

class QsciLexer;

namespace quillon {

enum class ScriptHighlighter { Batch, VBScript, JScript, Shell };

// The highlighter a script's extension asks for, compared exactly (letter case included):
// bat, cmd; vb, vbs, vbe; js, jse; sh. nullopt for any other extension and for none, so the editor
// keeps the highlighter it has. Only the file name counts, a dot in a folder name does not.
std::optional<ScriptHighlighter> HighlighterForPath(const QString& path);

// QScintilla has no VBScript lexer: keywords, strings, numbers, and comments that start with a
// quote mark or REM, which are drawn in navy.
class ScriptVBScriptLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Comment = 1, Keyword = 2, String = 3, Number = 4 };

    explicit ScriptVBScriptLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;
};

// The four lexers of the scripts editor, all in the editor's font; the VBScript and JScript
// ones draw their comments in navy.
QsciLexer* MakeScriptLexer(ScriptHighlighter highlighter, const QFont& font, QObject* parent);

} // namespace quillon
