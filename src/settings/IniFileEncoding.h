#pragma once

#include <QByteArray>

namespace quillon {

// How a settings file's text is stored. Windows editors and the Windows profile functions also
// write UTF-16 with a byte-order mark; such a file is kept in its encoding.
enum class IniFileEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

struct IniFileText {
    QByteArray utf8; // the text as the INI reader works on it (a UTF-8 mark stays in it)
    IniFileEncoding encoding = IniFileEncoding::Utf8;
};

// A file that starts with a UTF-16 byte-order mark is decoded (without its mark); any other
// file is taken as it is.
IniFileText DecodeIniFile(const QByteArray& bytes);
// The file's bytes again: UTF-16 gets its byte-order mark back.
QByteArray EncodeIniFile(const QByteArray& utf8, IniFileEncoding encoding);

} // namespace quillon
