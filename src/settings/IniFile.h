#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace quillon {

// Raised when the settings file cannot be replaced; the text is "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open settings file, for one operation. The file is read once when the object is made;
// every write replaces the whole file atomically (temporary file, flush, rename) and keeps the
// file's layout: key order, unknown keys, comments and blank lines stay as they were.
// Section and key names compare without regard to case. A missing or unreadable file reads
// as an empty one.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const;

    // At most 2047 characters; an absent section or key gives the default.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with a "0x" or "$" prefix; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // True for any integer other than 0; a value that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    QStringList sectionKeys(const QString& section) const;

    // Each write throws IniWriteError and leaves the file as it was when it cannot be replaced.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    QString path_;
    // (private representation belongs to the implementation)
};

} // namespace quillon
