/*
 * Picks a syntax highlighter from a file's extension and builds the matching QScintilla lexer.
 * Three languages use stock lexers; VBScript has its own, whose styleText cuts the requested range
 * into lines and lets StyleLine split each into runs. No token crosses a line break, so no state
 * passes from line to line. Run lengths count bytes, as Scintilla's styling does, and must add up
 * to the whole range.
 */
#include "ui/scripts/ScriptLexers.h"

#include <QSet>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

namespace quillon {

namespace {

const QColor kNavy(0, 0, 128);

// ASCII only, by plain comparison, so neither the locale nor the negative char values of UTF-8
// bytes matter. Such bytes get the default style one at a time.
bool IsWordStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsWordChar(char c)
{
    return IsWordStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Entries must be lower case, because StyleLine lowers a word before looking it up. The set is
// built on the first call and then shared.
const QSet<QByteArray>& VBScriptKeywords()
{
    static const QSet<QByteArray> keywords = {
        "and",    "as",       "byref",   "byval",    "call",     "case",      "class", "const",
        "dim",    "do",       "each",    "else",     "elseif",   "empty",     "end",   "eqv",
        "erase",  "error",    "execute", "exit",     "explicit", "false",     "for",   "function",
        "get",    "goto",     "if",      "imp",      "in",       "is",        "let",   "loop",
        "mod",    "new",      "next",    "not",      "nothing",  "null",      "on",    "option",
        "or",     "preserve", "private", "property", "public",   "randomize", "redim", "resume",
        "select", "set",      "step",    "stop",     "sub",      "then",      "to",    "true",
        "until",  "wend",     "while",   "with",     "xor"};
    return keywords;
}

// Styles one line (its bytes, without the line break) and returns the (length, style) runs.
QList<QPair<int, int>> StyleLine(const QByteArray& line)
{
    using Lexer = ScriptVBScriptLexer;
    QList<QPair<int, int>> runs;
    int i = 0;
    const int n = static_cast<int>(line.size());
    // Each pass consumes at least one byte, so the loop ends and the runs cover the line without
    // gaps. "Dim x1" gives 3 bytes Keyword, 1 Default and 2 Default.
    while (i < n) {
        const char c = line.at(i);
        int length = 1;
        int style = Lexer::Default;
        if (c == '\'') {
            length = n - i;
            style = Lexer::Comment;
        } else if (c == '"') {
            int j = i + 1;
            // A doubled quote mark stands for one inside the string.
            while (j < n && (line.at(j) != '"' || (j + 1 < n && line.at(j + 1) == '"')))
                j += line.at(j) == '"' ? 2 : 1;
            // For "a""b" the scan steps over the inner pair and stops at the last mark, giving 6
            // bytes. In an unclosed string j reaches n, and min keeps the run inside the line.
            length = std::min(j + 1, n) - i;
            style = Lexer::String;
        } else if (IsWordStart(c)) {
            int j = i + 1;
            while (j < n && IsWordChar(line.at(j)))
                ++j;
            const QByteArray word = line.mid(i, j - i).toLower();
            length = j - i;
            // The whole word is compared, so Remark does not start a comment; a match takes the
            // rest of the line.
            if (word == "rem") {
                length = n - i;
                style = Lexer::Comment;
            } else if (VBScriptKeywords().contains(word)) {
                style = Lexer::Keyword;
            }
        } else if (IsDigit(c)) {
            int j = i + 1;
            while (j < n && (IsDigit(line.at(j)) || line.at(j) == '.'))
                ++j;
            length = j - i;
            style = Lexer::Number;
        }
        runs.append({length, style});
        i += length;
    }
    return runs;
}

} // namespace

std::optional<ScriptHighlighter> HighlighterForPath(const QString& path)
{
    // Without a slash lastIndexOf gives -1, and the whole path is the name. For /my.dir/run the
    // name is run, which has no dot and so no highlighter.
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QString extension = fileName.mid(dot + 1);
    if (extension == QLatin1String("bat") || extension == QLatin1String("cmd"))
        return ScriptHighlighter::Batch;
    if (extension == QLatin1String("vb") || extension == QLatin1String("vbs")
        || extension == QLatin1String("vbe"))
        return ScriptHighlighter::VBScript;
    if (extension == QLatin1String("js") || extension == QLatin1String("jse"))
        return ScriptHighlighter::JScript;
    if (extension == QLatin1String("sh"))
        return ScriptHighlighter::Shell;
    return std::nullopt;
}

ScriptVBScriptLexer::ScriptVBScriptLexer(QObject* parent) : QsciLexerCustom(parent)
{
}

const char* ScriptVBScriptLexer::language() const
{
    return "VBScript";
}

// An empty description marks a style number as unused. QScintilla skips such numbers when a font
// is set for all styles, so a new style needs its text here.
QString ScriptVBScriptLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case Keyword:
        return QStringLiteral("Keyword");
    case String:
        return QStringLiteral("String");
    case Number:
        return QStringLiteral("Number");
    default:
        return QString();
    }
}

QColor ScriptVBScriptLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return kNavy;
    case Keyword:
        return QColor(0, 0, 255);
    case String:
        return QColor(128, 0, 0);
    case Number:
        return QColor(0, 128, 128);
    default:
        return QColor(0, 0, 0);
    }
}

void ScriptVBScriptLexer::styleText(int start, int end)
{
    // A lexer not attached to an editor has no text to style.
    if (editor() == nullptr || start >= end)
        return;
    const QByteArray text = editor()->bytes(start, end);
    // Sets the position from which each setStyling call moves on by its length; one wrong length
    // would shift all styles after it.
    startStyling(start);
    qsizetype lineStart = 0;
    // bytes() ends with a terminating zero that is no part of the text.
    const qsizetype size = std::min<qsizetype>(text.size(), end - start);
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text.at(lineEnd) != '\r' && text.at(lineEnd) != '\n')
            ++lineEnd;
        for (const auto& [length, style] : StyleLine(text.mid(lineStart, lineEnd - lineStart)))
            setStyling(length, style);
        qsizetype breakEnd = lineEnd;
        // Blank lines are swallowed with the break: "If\r\n\r\nx" gives 2 bytes Keyword, 4 Default
        // for the breaks and 1 Default. Taking at least one byte here also moves the loop past an
        // empty line.
        while (breakEnd < size && (text.at(breakEnd) == '\r' || text.at(breakEnd) == '\n'))
            ++breakEnd;
        if (breakEnd > lineEnd)
            setStyling(static_cast<int>(breakEnd - lineEnd), Default);
        lineStart = breakEnd;
    }
}

QsciLexer* MakeScriptLexer(ScriptHighlighter highlighter, const QFont& font, QObject* parent)
{
    // The switch must cover every enumerator, since the font calls after it use the pointer
    // unchecked. The parent given to the constructor owns the lexer.
    QsciLexer* lexer = nullptr;
    switch (highlighter) {
    case ScriptHighlighter::Batch:
        lexer = new QsciLexerBatch(parent);
        break;
    case ScriptHighlighter::VBScript:
        lexer = new ScriptVBScriptLexer(parent);
        break;
    case ScriptHighlighter::JScript: {
        auto* jscript = new QsciLexerJavaScript(parent);
        // The JavaScript lexer takes its style numbers from the C++ one, where each kind of
        // comment is a separate style and needs its own colour call.
        for (int style : {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine,
                          QsciLexerCPP::CommentDoc, QsciLexerCPP::CommentLineDoc,
                          QsciLexerCPP::CommentDocKeyword, QsciLexerCPP::CommentDocKeywordError})
            jscript->setColor(kNavy, style);
        lexer = jscript;
        break;
    }
    case ScriptHighlighter::Shell:
        lexer = new QsciLexerBash(parent);
        break;
    }
    lexer->setDefaultFont(font);
    // Called without a style, this sets the font for all of them, replacing the separate fonts
    // stock lexers give to comments, for instance.
    lexer->setFont(font);
    return lexer;
}

} // namespace quillon
