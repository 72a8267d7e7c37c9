/*
 * Turns a script file into lines of text and back while keeping its encoding and its kind of line
 * break. Reading runs from the raw bytes through DecodedText, which settles the encoding, to
 * SplitLines, which settles the break and the lines. ScriptText carries both findings, and
 * EncodedText needs them unchanged to write the same form again. Reading and writing report
 * failure by throwing ScriptFileError, whereas CreateNewScriptFile returns false.
 */
#include "ui/scripts/ScriptFile.h"

#include "files/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <utility>

namespace quillon {

namespace {

const QByteArray kLittleEndianMark("\xFF\xFE", 2);
const QByteArray kBigEndianMark("\xFE\xFF", 2);
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

// The three-argument arg() fills all places in one pass, so a "%1" or "%3" inside a file name
// stays as it is.
std::string FileErrorText(const char* what, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(path), reason)
        .toStdString();
}

QString DecodedText(const QByteArray& bytes, ScriptEncoding& encoding)
{
    const bool littleEndian = bytes.startsWith(kLittleEndianMark);
    // Both UTF-16 marks are two bytes long, so the size of the little-endian one serves to cut off
    // either.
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
        encoding = ScriptEncoding::Latin1;
        text = QString::fromLatin1(bytes);
    }
    return text;
}

// Looks at UTF-16 units: é (0xE9) fits, € (0x20AC) does not, and a character outside the basic
// plane fails through its surrogates.
bool FitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

void SplitLines(const QString& text, ScriptText& script)
{
    QString line;
    bool breakSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            line.append(c);
            continue;
        }
        // A CR LF pair is one break: "a\r\nb\n" gives the lines a and b and the break CR LF.
        // Without the extra step over the LF, an empty line would appear after a.
        const bool crLf =
            c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        // exchange returns the old value, so only the first break sets lineBreak; a text without
        // breaks leaves the platform's default.
        if (!std::exchange(breakSeen, true))
            script.lineBreak = crLf ? QStringLiteral("\r\n") : QString(c);
        if (crLf)
            ++i;
        script.lines.append(line);
        line.clear();
    }
    // Text after the last break is a line of its own; an empty text gives no lines at all.
    if (!line.isEmpty())
        script.lines.append(line);
}

QByteArray EncodedText(const ScriptText& text)
{
    const QString joined = text.lines.join(text.lineBreak);
    if (text.encoding == ScriptEncoding::Utf16) {
        // This encoder writes no mark by itself, so it is put in front by hand. A file read as
        // big-endian also comes out little-endian.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return kLittleEndianMark + QByteArray(encoder(joined));
    }
    // The check comes first because toLatin1 cannot represent anything above 0xFF and would lose
    // it.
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
    // readAll returns only bytes, so a read that broke off shows up just in the file's error
    // state.
    if (file.error() != QFileDevice::NoError)
        throw ScriptFileError(FileErrorText("Cannot open file", path, file.errorString()));
    ScriptText text;
    // DecodedText runs first, as an argument, and sets the encoding in the same object that
    // SplitLines then fills.
    SplitLines(DecodedText(bytes, text.encoding), text);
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

QString PlatformLineBreak()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

bool CreateNewScriptFile(const QString& path)
{
#ifdef Q_OS_WIN
    const bool shellScript = false;
#else
    const bool shellScript = path.endsWith(QLatin1String(".sh"));
#endif
    const QByteArray contents = shellScript ? QByteArray("#!/bin/sh\n") : QByteArray();
    if (!ReplaceOwnFile(path, contents, ClosedFolder::WriteInPlace).ok())
        return false;
    if (!shellScript)
        return true;
    // Runnable by whoever may read it, as chmod +x does under the usual umask.
    QFile::Permissions permissions = QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser;
    // Execute follows read: rw-r--r-- becomes rwxr-xr-x, and rw------- becomes rwx------.
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    return QFile::setPermissions(path, permissions);
}

} // namespace quillon
