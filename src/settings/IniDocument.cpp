/*
 * Keeps a settings file as its original bytes plus a list of section ranges, so that unchanged
 * sections can be written back as they were. Construction only finds the headers; a section's key
 * lines are located when it is first searched, and its bytes are copied out when it is first
 * changed. A lookup goes from the case-folded section name to an index in sections_, then to key
 * offsets relative to that section's bytes. An edit must therefore refresh the key offsets, and
 * adding or removing a section must drop the cached lookups.
 */
#include "settings/IniDocument.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

// '\n' does not count as a blank, but '\r' does, so names and values from a CRLF file lose it when
// trimmed.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the same bytes, even when empty; callers subtract data pointers to
// turn it back into an offset.
QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

// After this many different section names asked for, one index of all sections pays off.
constexpr int kLookupsBeforeFullIndex = 16;

// Where the line that holds `pos` ends (its '\n', or the end of the text).
qsizetype LineEndFrom(QByteArrayView text, qsizetype pos)
{
    const void* hit = std::memchr(text.data() + pos, '\n', size_t(text.size() - pos));
    return hit ? static_cast<const char*>(hit) - text.data() : text.size();
}

// Whether a name from the file equals a case-folded name; ASCII, the usual case, is compared
// without decoding.
bool FoldedEquals(QByteArrayView name, const QString& folded)
{
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii)
        return QString::fromUtf8(name).toCaseFolded() == folded;
    // ASCII has one byte per character, so the byte count can be compared with the length of the
    // folded name.
    if (name.size() != folded.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        if (folded[i] != QLatin1Char(lower))
            return false;
    }
    return true;
}

} // namespace

IniDocument::IniDocument(QByteArray bytes) : source_(std::move(bytes))
{
    const qsizetype firstBreak = source_.indexOf('\n');
    // The first line break decides which line end all added text gets, even if later lines differ.
    // A "\n" at position 0 has nothing before it to look at.
    if (firstBreak > 0 && source_[firstBreak - 1] == '\r')
        lineEnd_ = "\r\n";
    findSections();
}

// Headers are found by looking for '[' alone, which is rare elsewhere in a settings file, and
// then checking that only blanks stand before it on its line.
void IniDocument::findSections()
{
    const char* data = source_.constData();
    const qsizetype size = source_.size();
    const qsizetype textStart = source_.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    // One guess at the count spares the copies of a growing vector on large files.
    sections_.reserve(std::size_t(size / 256 + 8));
    // This entry has no header and takes what stands before the first one, so lookups by name pass
    // over it.
    sections_.push_back(Section{});
    qsizetype from = textStart;
    while (from < size) {
        const void* hit = std::memchr(data + from, '[', size_t(size - from));
        if (!hit)
            break;
        const qsizetype bracket = static_cast<const char*>(hit) - data;
        qsizetype lineStart = bracket;
        // Steps back over the indentation, so that an indented header's section starts at its line
        // start and the blanks do not end up in the section before.
        while (lineStart > textStart && (data[lineStart - 1] == ' ' || data[lineStart - 1] == '\t'))
            --lineStart;
        const qsizetype lineEnd = LineEndFrom(source_, bracket);
        if (lineStart == textStart || data[lineStart - 1] == '\n') {
            QByteArrayView header(data + bracket + 1, lineEnd - bracket - 1);
            // Without a "]" the rest of the line is the name; text after a "]" is ignored.
            const qsizetype close = header.indexOf(']');
            if (close >= 0)
                header = header.first(close);
            const QByteArrayView name = Trimmed(header);
            sections_.back().end = lineStart;
            // The end of 0 is provisional: the next header, or the end of the text, sets it.
            sections_.push_back(Section{true, lineStart, 0, name.data() - data, name.size(), -1});
        }
        // The search resumes on the next line, so a second "[" on this one, as in "[a][b]", starts
        // no section.
        from = lineEnd + 1;
    }
    sections_.back().end = size;
}

QByteArrayView IniDocument::nameBytes(const Section& section) const
{
    // A section read from the file spans at least its "[", so an empty range means one added in
    // memory, whose name is kept with its contents.
    if (section.begin == section.end && section.contents >= 0)
        return contents_[section.contents].addedName;
    return QByteArrayView(source_).sliced(section.nameBegin, section.nameSize);
}

// The view points into either the file's bytes or the section's own copy, and in the second case
// an edit of that copy makes it stale.
QByteArrayView IniDocument::sectionBytes(const Section& section) const
{
    if (section.contents >= 0 && contents_[section.contents].edited)
        return contents_[section.contents].text;
    return QByteArrayView(source_).sliced(section.begin, section.end - section.begin);
}

int IniDocument::sectionIndex(const QString& section) const
{
    const QString folded = section.toCaseFolded();
    const auto known = sectionLookups_.constFind(folded);
    // Misses are cached too, as -1, so asking again for an absent section costs no scan.
    if (known != sectionLookups_.cend())
        return *known;
    // With the full index in place, a name it lacks is absent.
    if (allSectionsIndexed_)
        return -1;
    if (sectionLookups_.size() >= kLookupsBeforeFullIndex) {
        indexAllSections();
        return sectionLookups_.value(folded, -1);
    }
    int found = -1;
    // The first header of a name wins; the full index keeps the same rule.
    for (int i = 0; i < int(sections_.size()) && found < 0; ++i) {
        if (sections_[i].hasHeader && FoldedEquals(nameBytes(sections_[i]), folded))
            found = i;
    }
    sectionLookups_.insert(folded, found);
    return found;
}

void IniDocument::indexAllSections() const
{
    sectionLookups_.clear();
    for (int i = 0; i < int(sections_.size()); ++i) {
        if (!sections_[i].hasHeader)
            continue;
        const QString folded = QString::fromUtf8(nameBytes(sections_[i])).toCaseFolded();
        // Keeping the first of several equal names makes both ways of looking up give the same
        // section.
        if (!sectionLookups_.contains(folded))
            sectionLookups_.insert(folded, i);
    }
    allSectionsIndexed_ = true;
}

IniDocument::Contents& IniDocument::used(int index)
{
    if (sections_[index].contents < 0) {
        contents_.push_back(Contents{});
        // An index into contents_ stays right when other sections are erased, because contents_
        // itself does not shrink.
        sections_[index].contents = int(contents_.size()) - 1;
        indexKeys(index);
    }
    return contents_[sections_[index].contents];
}

// Finds the key lines of a section: after its header, every line with a non-empty key before
// its first "=" that is not a comment.
void IniDocument::indexKeys(int index)
{
    const Section& section = sections_[index];
    Contents& contents = contents_[section.contents];
    const QByteArrayView text = sectionBytes(section);
    contents.keys.clear();
    qsizetype pos = 0;
    if (section.hasHeader) {
        const qsizetype headerEnd = LineEndFrom(text, 0);
        // A header without a line break ends the text, so the body is empty and begins at its end.
        pos = headerEnd < text.size() ? headerEnd + 1 : text.size();
    }
    contents.bodyBegin = pos;
    while (pos < text.size()) {
        const qsizetype breakPos = LineEndFrom(text, pos);
        const qsizetype nextLine = breakPos < text.size() ? breakPos + 1 : text.size();
        // A '\r' before the line break belongs to the break, so that replacing a value leaves the
        // line end alone.
        const qsizetype contentEnd =
            breakPos > pos && text[breakPos - 1] == '\r' ? breakPos - 1 : breakPos;
        const QByteArrayView line = text.sliced(pos, contentEnd - pos);
        const QByteArrayView trimmed = Trimmed(line);
        const qsizetype equals = line.indexOf('=');
        if (!trimmed.isEmpty() && trimmed[0] != ';' && trimmed[0] != '#' && equals >= 0) {
            const QByteArrayView key = Trimmed(line.first(equals));
            if (!key.isEmpty()) {
                const QByteArrayView value = Trimmed(line.sliced(equals + 1));
                // An empty value is placed at the end of the line, so a new one for "a=  " is
                // written after the blanks.
                const qsizetype valueBegin =
                    value.isEmpty() ? contentEnd : value.data() - text.data();
                // Offsets count from the start of the section's bytes. For a line " a = b \r\n" at
                // 0, the key is at 1, the value runs from 5 to 6, the content ends at 7 and the
                // next line starts at 9.
                contents.keys.push_back(KeyLine{pos, nextLine, key.data() - text.data(), key.size(),
                                                valueBegin, valueBegin + value.size(), contentEnd});
            }
        }
        pos = nextLine;
    }
}

// The key must already be case-folded. Of several equal keys the first is returned, and the
// pointer holds only until the section is indexed again.
const IniDocument::KeyLine* IniDocument::findKey(int index, const QString& foldedKey)
{
    const Contents& contents = used(index);
    const QByteArrayView text = sectionBytes(sections_[index]);
    for (const KeyLine& key : contents.keys) {
        if (FoldedEquals(text.sliced(key.keyBegin, key.keySize), foldedKey))
            return &key;
    }
    return nullptr;
}

// No value means that the section or key is absent; a key with nothing after its "=" gives an
// empty view instead. The view must be used before the section is changed.
std::optional<QByteArrayView> IniDocument::findValue(const QString& section, const QString& key)
{
    const int index = sectionIndex(section);
    if (index < 0)
        return std::nullopt;
    const KeyLine* line = findKey(index, key.toCaseFolded());
    if (!line)
        return std::nullopt;
    return sectionBytes(sections_[index])
        .sliced(line->valueBegin, line->valueEnd - line->valueBegin);
}

bool IniDocument::hasSection(const QString& section) const
{
    return sectionIndex(section) >= 0;
}

QStringList IniDocument::keys(const QString& section)
{
    const int index = sectionIndex(section);
    if (index < 0)
        return {};
    const QByteArrayView text = sectionBytes(sections_[index]);
    QStringList keys;
    QSet<QString> seen;
    for (const KeyLine& line : used(index).keys) {
        const QString key = QString::fromUtf8(text.sliced(line.keyBegin, line.keySize));
        const QString folded = key.toCaseFolded();
        // Keys that differ only in case are listed once, in the spelling of the first.
        if (!seen.contains(folded)) {
            seen.insert(folded);
            keys.append(key);
        }
    }
    return keys;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Section& section : sections_) {
        if (section.hasHeader)
            names.append(QString::fromUtf8(nameBytes(section)));
    }
    return names;
}

// The section's index, with its bytes copied out of the file's so that they can change.
int IniDocument::sectionForWrite(const QString& name)
{
    int index = sectionIndex(name);
    if (index < 0) {
        // A header ends at its line break, so a name cannot hold one.
        Contents added;
        added.addedName = name.toUtf8().replace('\r', ' ').replace('\n', ' ');
        added.edited = true;
        added.text = '[' + added.addedName + ']' + lineEnd_;
        contents_.push_back(std::move(added));
        sections_.push_back(Section{true, 0, 0, 0, 0, int(contents_.size()) - 1});
        index = int(sections_.size()) - 1;
        // The failed lookup above has cached this name as absent; without clearing, the new
        // section would not be found.
        sectionLookups_.clear();
        allSectionsIndexed_ = false;
        indexKeys(index);
    }
    Contents& contents = used(index);
    if (!contents.edited) {
        // The copy equals the file's bytes, so the key offsets already found still fit it and no
        // new indexing is needed.
        contents.text = sectionBytes(sections_[index]).toByteArray();
        contents.edited = true;
    }
    return index;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QByteArray& value)
{
    const std::optional<QByteArrayView> current = findValue(section, key);
    // Writing the value that is already there returns false and leaves the section unedited.
    if (current && *current == value)
        return false;
    const int index = sectionForWrite(section);
    Contents& contents = contents_[sections_[index].contents];
    if (const KeyLine* existing = findKey(index, key.toCaseFolded())) {
        // Replaces up to the end of the content, not of the value, so trailing blanks go as well:
        // "a = b  " set to "c" becomes "a = c". The key's spelling and the line end stay.
        contents.text.replace(existing->valueBegin, existing->contentEnd - existing->valueBegin,
                              value);
    } else {
        // A new key goes after the section's last key, so that comments and blank lines that
        // lead into the next section stay in front of it.
        qsizetype insertAt =
            contents.keys.empty() ? contents.bodyBegin : contents.keys.back().nextLine;
        QByteArray line = key.toUtf8() + '=' + value + lineEnd_;
        // The last line of the file may lack a break: adding b=2 to "[S]\na=1" must give
        // "[S]\na=1\nb=2\n", not "a=1b=2".
        if (insertAt > 0 && contents.text[insertAt - 1] != '\n')
            line.prepend(lineEnd_);
        contents.text.insert(insertAt, line);
    }
    // The change has shifted the offsets behind it, so the section is indexed again before anyone
    // searches it.
    indexKeys(index);
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    const int index = sectionIndex(section);
    // Checked before sectionForWrite(), which would otherwise create the missing section.
    if (index < 0 || !findKey(index, key.toCaseFolded()))
        return false;
    Contents& contents = contents_[sections_[sectionForWrite(section)].contents];
    const QString folded = key.toCaseFolded();
    const QByteArrayView text = contents.text;
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (const KeyLine& line : contents.keys) {
        // Every line with this key goes; if only the first went, a later duplicate would become
        // the value that is read.
        if (FoldedEquals(text.sliced(line.keyBegin, line.keySize), folded))
            lines.emplace_back(line.lineBegin, line.nextLine);
    }
    // Removing from the back keeps the earlier offsets right: taking out 30 to 36 first leaves a
    // line at 10 to 15 where it was.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        contents.text.remove(line->first, line->second - line->first);
    indexKeys(index);
    return true;
}

// Removes every section of this name. A section reaches to the next header, so comments standing
// before that header go with it.
bool IniDocument::removeSection(const QString& name)
{
    const QString folded = name.toCaseFolded();
    const auto removed = std::erase_if(sections_, [&](const Section& section) {
        return section.hasHeader && FoldedEquals(nameBytes(section), folded);
    });
    if (removed == 0)
        return false;
    // Erasing moves the later sections down, so cached indexes would point to the wrong ones.
    sectionLookups_.clear();
    allSectionsIndexed_ = false;
    return true;
}

QByteArray IniDocument::bytes() const
{
    QByteArray out;
    out.reserve(source_.size() + 1024);
    // A file whose last line had no line break gets one before anything is added after it; a
    // byte-order mark alone before the first header is no line.
    const auto append = [&](QByteArrayView chunk) {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty() && !out.endsWith('\n') && out != kUtf8Bom)
            out += lineEnd_;
        out += chunk;
    };
    // Sections that follow each other unchanged in the file go out as one piece.
    qsizetype runBegin = 0;
    qsizetype runEnd = 0;
    for (const Section& section : sections_) {
        const bool edited = section.contents >= 0 && contents_[section.contents].edited;
        // A run grows only while ranges touch. With ranges 0 to 10, 10 to 40 and 60 to 90, the gap
        // left by a removed section ends the run at 40 and a new one starts at 60.
        if (!edited && runEnd == section.begin && runBegin != runEnd) {
            runEnd = section.end;
            continue;
        }
        // The pending run must go out before an edited section's text to keep the order of the
        // file.
        append(QByteArrayView(source_).sliced(runBegin, runEnd - runBegin));
        runBegin = runEnd = 0;
        if (edited) {
            append(contents_[section.contents].text);
        } else {
            runBegin = section.begin;
            runEnd = section.end;
        }
    }
    // The last run has no following section to push it out.
    append(QByteArrayView(source_).sliced(runBegin, runEnd - runBegin));
    return out;
}

} // namespace quillon
