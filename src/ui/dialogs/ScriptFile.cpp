/*
 * Turns a script file's bytes into lines of text and back while remembering how they were encoded.
 * Reading goes through DecodedText, which picks the encoding from the leading bytes, and then
 * SplitLines; writing joins the lines in EncodedText and hands the bytes to ReplaceOwnFile. The
 * encoding travels in ScriptText, so a caller that edits the lines should pass the same object
 * back.
 */
#include "ui/dialogs/ScriptFile.h"

#include "files/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace quillon {

namespace {

const QByteArray kLittleEndianMark("\xFF\xFE", 2);
const QByteArray kBigEndianMark("\xFE\xFF", 2);
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QString kLineBreak = QStringLiteral("\r\n");

std::string FileErrorText(const char* what, const QString& path, const QString& reason)
{
    // The three-argument arg fills all places in one pass, so a path that itself contains "%3" is
    // left intact.
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(path), reason)
        .toStdString();
}

QString DecodedText(const QByteArray& bytes, ScriptEncoding& encoding)
{
    // Both UTF-16 marks are two bytes long, so one size serves to cut off either. The byte order
    // is not kept: a big-endian file is also recorded as Utf16, which EncodedText writes
    // little-endian.
    const bool littleEndian = bytes.startsWith(kLittleEndianMark);
    if (littleEndian || bytes.startsWith(kBigEndianMark)) {
        encoding = ScriptEncoding::Utf16;
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes.mid(kLittleEndianMark.size()));
    }
    const bool utf8Mark = bytes.startsWith(kUtf8Mark);
    encoding = utf8Mark ? ScriptEncoding::Utf8WithMark : ScriptEncoding::EightBit;
    // Stateless: a sequence cut off at the end of the file counts as an error, not as pending.
    QStringDecoder decoder(QStringConverter::System,
                           QStringConverter::Flag::ConvertInitialBom
                               | QStringConverter::Flag::Stateless);
    QString text = decoder(utf8Mark ? bytes.mid(kUtf8Mark.size()) : bytes);
    // Replacement characters would be written back in place of the file's own bytes.
    if (!utf8Mark && decoder.hasError()) {
        // For example, a file ending in a lone byte E9 is not valid UTF-8; as Latin-1 it becomes
        // U+00E9 and is written back as E9.
        encoding = ScriptEncoding::Latin1;
        text = QString::fromLatin1(bytes);
    }
    return text;
}

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            line.append(c);
            continue;
        }
        // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b"; without the skip each
        // pair would add an extra empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lines.append(line);
        line.clear();
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QByteArray EncodedText(const ScriptText& text)
{
    const QString joined = text.lines.join(kLineBreak);
    if (text.encoding == ScriptEncoding::Utf16) {
        // Without the WriteBom flag the encoder emits no mark, so it is put in front by hand.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return kLittleEndianMark + QByteArray(encoder(joined));
    }
    // toLatin1 cannot represent characters above U+00FF, hence the test first: U+00E9 stays one
    // byte, while a single U+20AC sends the whole text to the encoder below.
    if (text.encoding == ScriptEncoding::Latin1 && FitsLatin1(joined))
        return joined.toLatin1();
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder(joined);
    return text.encoding == ScriptEncoding::Utf8WithMark ? kUtf8Mark + encoded : encoded;
}

} // namespace

ScriptText ReadScriptFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScriptFileError(FileErrorText("Cannot open file", path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so without this check a partly read script
    // would pass for the whole one.
    if (file.error() != QFileDevice::NoError)
        throw ScriptFileError(FileErrorText("Cannot open file", path, file.errorString()));
    ScriptText text;
    text.lines = SplitLines(DecodedText(bytes, text.encoding));
    return text;
}

void WriteScriptFile(const QString& path, const ScriptText& text)
{
    // Written beside the old file and renamed over it, so a failed write keeps the old script;
    // in a folder that takes no new files the file is written in place.
    const FileOutcome written = ReplaceOwnFile(path, EncodedText(text), ClosedFolder::WriteInPlace);
    if (!written.ok())
        throw ScriptFileError(FileErrorText("Cannot create file", path, written.reason));
}

bool CreateEmptyScriptFile(const QString& path)
{
    return ReplaceOwnFile(path, {}, ClosedFolder::WriteInPlace).ok();
}

} // namespace quillon
