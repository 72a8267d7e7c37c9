#include "settings/IniDocument.h"

#include <cstring>

namespace quillon {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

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

// Where the line that holds `pos` ends (its '\n', or the end of the text).
qsizetype LineEndFrom(const QByteArray& text, qsizetype pos)
{
    const void* hit = std::memchr(text.constData() + pos, '\n', size_t(text.size() - pos));
    return hit ? static_cast<const char*>(hit) - text.constData() : text.size();
}

} // namespace

IniDocument::IniDocument(QByteArray bytes)
    : source_(std::move(bytes))
{
    const qsizetype firstBreak = source_.indexOf('\n');
    if (firstBreak > 0 && source_[firstBreak - 1] == '\r')
        lineEnd_ = "\r\n";
    findSections();
    indexSections();
}

// Headers are found by looking for '[' alone, which is rare elsewhere in a settings file, and
// then checking that only blanks stand before it on its line.
void IniDocument::findSections()
{
    const char* data = source_.constData();
    const qsizetype size = source_.size();
    const qsizetype textStart = source_.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    sections_.push_back(Section{});
    qsizetype from = textStart;
    while (from < size) {
        const void* hit = std::memchr(data + from, '[', size_t(size - from));
        if (!hit)
            break;
        const qsizetype bracket = static_cast<const char*>(hit) - data;
        qsizetype lineStart = bracket;
        while (lineStart > textStart && (data[lineStart - 1] == ' ' || data[lineStart - 1] == '\t'))
            --lineStart;
        const qsizetype lineEnd = LineEndFrom(source_, bracket);
        if (lineStart == textStart || data[lineStart - 1] == '\n') {
            QByteArrayView header(data + bracket + 1, lineEnd - bracket - 1);
            const qsizetype close = header.indexOf(']');
            if (close >= 0)
                header = header.first(close);
            Section section;
            section.hasHeader = true;
            section.name = QString::fromUtf8(Trimmed(header));
            section.foldedName = section.name.toCaseFolded();
            section.begin = lineStart;
            sections_.back().end = lineStart;
            sections_.push_back(std::move(section));
        }
        from = lineEnd + 1;
    }
    sections_.back().end = size;
}

void IniDocument::indexSections()
{
    sectionIndex_.clear();
    for (int i = 0; i < int(sections_.size()); ++i) {
        if (sections_[i].hasHeader && !sectionIndex_.contains(sections_[i].foldedName))
            sectionIndex_.insert(sections_[i].foldedName, i);
    }
}

int IniDocument::sectionIndex(const QString& section) const
{
    return sectionIndex_.value(section.toCaseFolded(), -1);
}

IniDocument::Section& IniDocument::parsedSection(int index)
{
    Section& section = sections_[index];
    if (!section.parsed) {
        parseLines(section);
        indexKeys(section);
        section.parsed = true;
    }
    return section;
}

void IniDocument::parseLines(Section& section) const
{
    qsizetype pos = section.begin;
    while (pos < section.end) {
        const qsizetype breakPos = LineEndFrom(source_, pos);
        Line line;
        if (breakPos < section.end) {
            const bool crlf = breakPos > pos && source_[breakPos - 1] == '\r';
            line.text = source_.mid(pos, breakPos - pos - (crlf ? 1 : 0));
            line.lineEnd = crlf ? "\r\n" : "\n";
            pos = breakPos + 1;
        } else {
            line.text = source_.mid(pos, section.end - pos);
            pos = section.end;
        }
        const bool isHeader = section.hasHeader && section.lines.empty();
        if (!isHeader)
            parseKeyLine(line);
        section.lines.push_back(std::move(line));
    }
}

void IniDocument::parseKeyLine(Line& line)
{
    const QByteArrayView trimmed = Trimmed(line.text);
    if (trimmed.isEmpty() || trimmed[0] == ';' || trimmed[0] == '#')
        return;
    const qsizetype equals = line.text.indexOf('=');
    if (equals < 0)
        return;
    const QByteArrayView key = Trimmed(QByteArrayView(line.text).first(equals));
    if (key.isEmpty())
        return;
    qsizetype valueBegin = equals + 1;
    while (valueBegin < line.text.size() && IsBlank(line.text[valueBegin]))
        ++valueBegin;
    line.key = QString::fromUtf8(key);
    line.valueBegin = valueBegin;
    line.value = Trimmed(QByteArrayView(line.text).sliced(valueBegin)).toByteArray();
}

void IniDocument::indexKeys(Section& section)
{
    section.keyIndex.clear();
    for (int i = 0; i < int(section.lines.size()); ++i) {
        const QString& key = section.lines[i].key;
        if (!key.isEmpty()) {
            const QString folded = key.toCaseFolded();
            if (!section.keyIndex.contains(folded))
                section.keyIndex.insert(folded, i);
        }
    }
}

const QByteArray* IniDocument::findValue(const QString& section, const QString& key)
{
    const int index = sectionIndex(section);
    if (index < 0)
        return nullptr;
    const Section& parsed = parsedSection(index);
    const auto line = parsed.keyIndex.constFind(key.toCaseFolded());
    return line == parsed.keyIndex.cend() ? nullptr : &parsed.lines[*line].value;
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
    const Section& parsed = parsedSection(index);
    QStringList keys;
    for (int i = 0; i < int(parsed.lines.size()); ++i) {
        const QString& key = parsed.lines[i].key;
        if (!key.isEmpty() && parsed.keyIndex.value(key.toCaseFolded()) == i)
            keys.append(key);
    }
    return keys;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Section& section : sections_) {
        if (section.hasHeader)
            names.append(section.name);
    }
    return names;
}

IniDocument::Line IniDocument::newLine(const QByteArray& text) const
{
    Line line;
    line.text = text;
    line.lineEnd = lineEnd_;
    return line;
}

IniDocument::Section& IniDocument::sectionForWrite(const QString& name)
{
    const int index = sectionIndex(name);
    if (index >= 0) {
        Section& section = parsedSection(index);
        section.edited = true;
        return section;
    }
    Section section;
    section.hasHeader = true;
    section.name = name;
    section.foldedName = name.toCaseFolded();
    section.parsed = true;
    section.edited = true;
    section.lines.push_back(newLine('[' + name.toUtf8() + ']'));
    sections_.push_back(std::move(section));
    sectionIndex_.insert(sections_.back().foldedName, int(sections_.size()) - 1);
    return sections_.back();
}

bool IniDocument::setValue(const QString& sectionName, const QString& key, const QByteArray& value)
{
    const QByteArray* current = findValue(sectionName, key);
    if (current && *current == value)
        return false;
    Section& section = sectionForWrite(sectionName);
    const auto existing = section.keyIndex.constFind(key.toCaseFolded());
    if (existing != section.keyIndex.cend()) {
        Line& line = section.lines[*existing];
        line.text = line.text.left(line.valueBegin) + value;
        line.value = value;
        return true;
    }
    // A new key goes after the section's last key, so that comments and blank lines that
    // lead into the next section stay in front of it.
    int insertAt = section.hasHeader ? 1 : 0;
    for (int i = 0; i < int(section.lines.size()); ++i) {
        if (!section.lines[i].key.isEmpty())
            insertAt = i + 1;
    }
    if (insertAt > 0 && section.lines[insertAt - 1].lineEnd.isEmpty())
        section.lines[insertAt - 1].lineEnd = lineEnd_;
    Line line = newLine(key.toUtf8() + '=' + value);
    parseKeyLine(line);
    section.lines.insert(section.lines.begin() + insertAt, std::move(line));
    indexKeys(section);
    return true;
}

bool IniDocument::removeKey(const QString& sectionName, const QString& key)
{
    const int index = sectionIndex(sectionName);
    if (index < 0)
        return false;
    Section& section = parsedSection(index);
    const QString folded = key.toCaseFolded();
    const auto removed = std::erase_if(section.lines, [&](const Line& line) {
        return !line.key.isEmpty() && line.key.toCaseFolded() == folded;
    });
    if (removed == 0)
        return false;
    section.edited = true;
    indexKeys(section);
    return true;
}

bool IniDocument::removeSection(const QString& sectionName)
{
    const QString folded = sectionName.toCaseFolded();
    const auto removed = std::erase_if(sections_, [&](const Section& section) {
        return section.hasHeader && section.foldedName == folded;
    });
    if (removed == 0)
        return false;
    indexSections();
    return true;
}

QByteArray IniDocument::bytes() const
{
    QByteArray out;
    out.reserve(source_.size() + 1024);
    // A file whose last line had no line break gets one before anything is added after it.
    const auto append = [&](QByteArrayView chunk) {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += lineEnd_;
        out += chunk;
    };
    qsizetype runBegin = 0;
    qsizetype runEnd = 0;
    const auto flushRun = [&] {
        append(QByteArrayView(source_).sliced(runBegin, runEnd - runBegin));
        runBegin = runEnd = 0;
    };
    for (const Section& section : sections_) {
        if (!section.edited) {
            if (runEnd != section.begin || runBegin == runEnd) {
                flushRun();
                runBegin = section.begin;
            }
            runEnd = section.end;
            continue;
        }
        flushRun();
        QByteArray text;
        for (const Line& line : section.lines)
            text += line.text + line.lineEnd;
        append(text);
    }
    flushRun();
    return out;
}

} // namespace quillon
