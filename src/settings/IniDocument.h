#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quillon {

// An INI file kept as its raw bytes. Only the section headers are found when the file is
// loaded; a section's keys are indexed (as offsets, nothing copied) the first time it is used,
// so that reading one profile from a large file costs little more than reading the file.
// A section that a write changes gets its own copy of its bytes; all other sections are written
// back as the very bytes they came from.
class IniDocument {
public:
    explicit IniDocument(QByteArray bytes);

    // The value's bytes, blanks around them removed; valid until the next change.
    std::optional<QByteArrayView> findValue(const QString& section, const QString& key);
    bool hasSection(const QString& section) const;
    QStringList keys(const QString& section);
    QStringList sectionNames() const;

    // Each returns whether the document changed.
    bool setValue(const QString& section, const QString& key, const QByteArray& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    QByteArray bytes() const;

private:
    // Offsets into the section's bytes.
    struct KeyLine {
        qsizetype lineBegin, nextLine; // the line, and where the next one starts
        qsizetype keyBegin, keySize;
        qsizetype valueBegin, valueEnd; // without the blanks around the value
        qsizetype contentEnd; // end of the line without its line break
    };
    // A section once it is used.
    struct Contents {
        QByteArray addedName; // name of a section that a write added
        bool edited = false;
        QByteArray text; // the section's own bytes once edited
        qsizetype bodyBegin = 0; // where the lines after the header start
        std::vector<KeyLine> keys;
    };
    // Plain numbers only, since a file may hold thousands of sections.
    struct Section {
        bool hasHeader = false; // false only for the lines before the first header
        qsizetype begin = 0, end = 0; // span in source_; empty for an added section
        qsizetype nameBegin = 0, nameSize = 0; // the trimmed name between the brackets
        int contents = -1; // index into contents_ once used
    };

    void findSections();
    QByteArrayView nameBytes(const Section& section) const;
    QByteArrayView sectionBytes(const Section& section) const;
    int sectionIndex(const QString& section) const;
    void indexAllSections() const;
    Contents& used(int index);
    void indexKeys(int index);
    const KeyLine* findKey(int index, const QString& foldedKey);
    int sectionForWrite(const QString& section);

    QByteArray source_;
    QByteArray lineEnd_ = "\n";
    std::vector<Section> sections_;
    std::vector<Contents> contents_;
    // Folded names asked for -> first section with that name, or -1. Filled as names are asked
    // for; after a number of different names, for every section at once.
    mutable QHash<QString, int> sectionLookups_;
    mutable bool allSectionsIndexed_ = false;
};

} // namespace quillon
