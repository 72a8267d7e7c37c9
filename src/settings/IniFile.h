#pragma once

#include "settings/IniFileEncoding.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace quillon {

class IniDocument;

// Raised when the settings file cannot be replaced; the text is "Unable to write to <path>: "
// and the reason.
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open settings file, for one operation. The file is read once when the object is made;
// every write replaces the whole file atomically (ReplaceOwnFile: temporary file, flush, rename,
// never through someone else's symbolic link) and keeps the file's layout: key order, unknown keys,
// comments and blank lines, and the bytes of every line the write did not change stay as they were.
//
// Section and key names compare without regard to case. When a name occurs twice, the first
// section and, within it, the first key win; the later ones are kept in the file but not read.
// Lines without "=", and keys before the first section, are kept and never read. A missing
// file reads as an empty one. A file that exists but cannot be read (no permission, not a
// regular file, a symbolic link that is not ours) also reads as empty, readError() says why,
// and every write fails, so that its contents are never replaced by what little we know.
// Text is UTF-8, with or without a byte-order mark; bytes that are not valid UTF-8 read as
// U+FFFD and stay as they were. A file with a UTF-16 byte-order mark (either byte order) is
// read as UTF-16 and written back so.
class IniFile {
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const;
    // "" when the file could be read (or is not there); else "Cannot read <path>: <reason>".
    QString readError() const;

    // At most 2047 characters, blanks around the value removed; an absent section or key gives
    // the default.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with a "0x" or "$" prefix; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // True for any integer other than 0; a value that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    // The keys of the section in file order, each once, spelled as in the file.
    QStringList sectionKeys(const QString& section) const;
    // The names of every section in file order, spelled as in the file.
    QStringList sectionNames() const;

    // Each write throws IniWriteError and leaves the file (and this object) as it was when the
    // file cannot be replaced. A write that changes nothing (the same value again, deleting what
    // is not there) leaves the file alone. Line breaks in a key or value, or in the name of a
    // section that the write adds, are written as blanks, so that no text can add lines of its
    // own to the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    friend class IniBatch;

    template<typename Change> void change(Change&& edit);
    void save() const;

    QString path_;
    QString readProblem_;
    IniFileEncoding encoding_ = IniFileEncoding::Utf8;
    std::unique_ptr<IniDocument> doc_;
    int batchDepth_ = 0;
    bool batchChanged_ = false;
    std::unique_ptr<IniDocument> batchStart_;
};

// Groups several writes into one replacement of the file: the writes made while the batch is
// open are kept in memory, commit() writes them all at once. A batch left without commit()
// (an exception on the way) drops its writes; a failed commit() throws IniWriteError and drops
// them too. Nested batches join the outermost one.
class IniBatch {
public:
    explicit IniBatch(IniFile& ini);
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    void commit();

private:
    IniFile& ini_;
    bool open_ = true;
};

} // namespace quillon
