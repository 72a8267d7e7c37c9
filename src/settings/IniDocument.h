#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace quillon {

// The lines of an INI file kept as raw bytes. Only the section headers are found when the file
// is loaded; a section's lines are split and its keys indexed the first time it is used, so that
// reading one profile from a large file costs little more than reading the file. Sections that
// were never changed are written back as the very bytes they came from.
class IniDocument {
public:
    explicit IniDocument(QByteArray bytes);

    // The raw value bytes (blanks around them removed), or nullptr when absent.
    const QByteArray* findValue(const QString& section, const QString& key);
    bool hasSection(const QString& section) const;
    QStringList keys(const QString& section);
    QStringList sectionNames() const;

    // Each returns whether the document changed.
    bool setValue(const QString& section, const QString& key, const QByteArray& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    QByteArray bytes() const;

private:
    struct Line {
        QByteArray text;     // without its line break
        QByteArray lineEnd;  // "\n", "\r\n", or "" on a last line without one
        QString key;         // empty unless this is a key line
        qsizetype valueBegin = -1;
        QByteArray value;    // the value without the blanks around it
    };
    struct Section {
        bool hasHeader = false; // false only for the lines before the first header
        QString name;
        QString foldedName;
        qsizetype begin = 0, end = 0; // span in source_ while not edited
        bool parsed = false;
        bool edited = false;
        std::vector<Line> lines;      // header first; filled when parsed
        QHash<QString, int> keyIndex; // folded key -> first line with it
    };

    void findSections();
    void indexSections();
    int sectionIndex(const QString& section) const;
    Section& parsedSection(int index);
    void parseLines(Section& section) const;
    static void indexKeys(Section& section);
    static void parseKeyLine(Line& line);
    Section& sectionForWrite(const QString& section);
    Line newLine(const QByteArray& text) const;

    QByteArray source_;
    QByteArray lineEnd_ = "\n";
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_; // folded name -> first section with it
};

} // namespace quillon
