/*
 * Converts a file's bytes to the UTF-8 text the INI code works on, and back. The byte-order mark
 * picks the encoding on the way in, and the caller must hand the same value back on the way out.
 * Without a UTF-16 mark the bytes pass through unchanged both ways.
 */
#include "settings/IniFileEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quillon {

namespace {

// Both marks are two bytes long; DecodeIniFile() uses this one's size to take off either.
const QByteArray kLittleEndianMark("\xFF\xFE", 2);
const QByteArray kBigEndianMark("\xFE\xFF", 2);

// Meant for the two UTF-16 encodings only, so callers deal with Utf8 first.
QStringConverter::Encoding ConverterFor(IniFileEncoding encoding)
{
    return encoding == IniFileEncoding::Utf16BigEndian ? QStringConverter::Utf16BE
                                                       : QStringConverter::Utf16LE;
}

} // namespace

IniFileText DecodeIniFile(const QByteArray& bytes)
{
    IniFileEncoding encoding = IniFileEncoding::Utf8;
    if (bytes.startsWith(kLittleEndianMark))
        encoding = IniFileEncoding::Utf16LittleEndian;
    else if (bytes.startsWith(kBigEndianMark))
        encoding = IniFileEncoding::Utf16BigEndian;
    if (encoding == IniFileEncoding::Utf8)
        return {bytes, encoding};
    // The mark is taken off here; a second one would be text and stays.
    QStringDecoder decoder(ConverterFor(encoding), QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(kLittleEndianMark.size()));
    return {text.toUtf8(), encoding};
}

QByteArray EncodeIniFile(const QByteArray& utf8, IniFileEncoding encoding)
{
    if (encoding == IniFileEncoding::Utf8)
        return utf8;
    QStringEncoder encoder(ConverterFor(encoding), QStringConverter::Flag::ConvertInitialBom);
    // The encoder is not asked for a mark, so it is put in front here: "a" in big-endian order
    // becomes FE FF 00 61.
    const QByteArray mark =
        encoding == IniFileEncoding::Utf16BigEndian ? kBigEndianMark : kLittleEndianMark;
    return mark + QByteArray(encoder.encode(QString::fromUtf8(utf8)));
}

} // namespace quillon
