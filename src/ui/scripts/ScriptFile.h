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

// The break between the lines of a file that has none of its own: CR LF on Windows, LF where
// a shell reads the script (a CR would become part of its commands).
QString PlatformLineBreak();

struct ScriptText {
    QStringList lines;
    ScriptEncoding encoding = ScriptEncoding::EightBit;
    QString lineBreak = PlatformLineBreak(); // the file's first one, kept when it is written
};

// Reads UTF-16 when the file starts with a byte-order mark (either byte order), 8-bit text
// otherwise. Lines end at CR LF, CR or LF; a break after the last line adds no empty line.
// Throws ScriptFileError "Cannot open file "<path>". <reason>".
ScriptText ReadScriptFile(const QString& path);

// Writes UTF-16 little-endian with the mark FF FE, or 8-bit text; the text's line break between
// lines and none after the last. A Latin-1 text that has gained characters beyond Latin-1 is
// written as UTF-8. Throws ScriptFileError "Cannot create file "<path>". <reason>".
void WriteScriptFile(const QString& path, const ScriptText& text);

// Creates the file of a new script, replacing one of that name; false when it cannot be
// created. Where scripts are programs, a shell script (".sh") begins with the line that names
// its interpreter and may be run by the user; any other new script is empty.
bool CreateNewScriptFile(const QString& path);

} // namespace quillon
