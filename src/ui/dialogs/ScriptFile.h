#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace quillon {

// A script file that cannot be read or written; the text names the file and the system's reason.
class ScriptFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a script file's text is stored: UTF-16 behind a byte-order mark, or 8-bit text in the
// system's code page (UTF-8 here), which may begin with the UTF-8 mark. The editor would drop
// that mark from the text, so it is kept here and written back. An unmarked file that is no
// UTF-8 (a script from another code page) is taken byte for byte as Latin-1, so that it is
// written back with the bytes it had.
enum class ScriptEncoding { EightBit, Utf8WithMark, Utf16, Latin1 };

struct ScriptText {
    QStringList lines;
    ScriptEncoding encoding = ScriptEncoding::EightBit;
};

// Reads UTF-16 when the file starts with a byte-order mark (either byte order), 8-bit text
// otherwise. Lines end at CR LF, CR or LF; a break after the last line adds no empty line.
// Throws ScriptFileError "Cannot open file "<path>". <reason>".
ScriptText ReadScriptFile(const QString& path);

// Writes UTF-16 little-endian with the mark FF FE, or 8-bit text; CR LF between lines and none
// after the last. A Latin-1 text that has gained characters beyond Latin-1 is written as UTF-8.
// Throws ScriptFileError "Cannot create file "<path>". <reason>".
void WriteScriptFile(const QString& path, const ScriptText& text);

// Creates the file empty, replacing one of that name; false when it cannot be created.
bool CreateEmptyScriptFile(const QString& path);

} // namespace quillon
