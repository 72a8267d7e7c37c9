#include "platform/linux/identity/SambaConfig.h"

#include "platform/linux/system/AtomicFile.h"

#include <QList>
#include <cerrno>
#include <optional>

namespace quillon {

namespace {

// Samba compares section and parameter names ignoring case and all whitespace
// ("WINS Server", "winsserver" and "wins  server" are one parameter).
QString nameKey(QStringView name)
{
    QString key;
    for (const QChar c : name) {
        if (!c.isSpace())
            key.append(c.toLower());
    }
    return key;
}

bool isGlobalSectionName(QStringView name)
{
    const QString key = nameKey(name);
    return key == u"global" || key == u"globals";
}

// One line as Samba reads it: physical lines joined while they end in a backslash.
struct LogicalLine {
    enum class Kind { Blank, Comment, Section, Parameter, Other };
    Kind kind = Kind::Other;
    qsizetype first = 0; // index of its first physical line
    qsizetype count = 1; // number of physical lines it spans
    bool inGlobal = false;
    QString key; // section or parameter name, normalised
    QString value; // parameter value, trimmed
};

class SmbConfText {
public:
    explicit SmbConfText(const QByteArray& bytes)
    {
        QString text = QString::fromUtf8(bytes);
        if (text.endsWith(u'\n'))
            text.chop(1);
        if (!text.isEmpty())
            physical_ = text.split(u'\n');
        parse();
    }

    std::optional<QString> globalValue(const QString& key) const
    {
        std::optional<QString> found;
        for (const LogicalLine& line : logical_) {
            // A later setting overrides an earlier one, as in Samba.
            if (isGlobalParameter(line, key))
                found = line.value;
        }
        return found;
    }

    // False when nothing changed.
    bool set(const QString& parameter, const QString& value)
    {
        const QString key = nameKey(parameter);
        QList<const LogicalLine*> matches;
        for (const LogicalLine& line : logical_) {
            if (isGlobalParameter(line, key))
                matches.append(&line);
        }
        if (matches.isEmpty() && value.isEmpty())
            return false;

        const QString newLine = QStringLiteral("\t%1 = %2").arg(parameter, value);
        // Work from the end so that earlier indices stay valid.
        for (qsizetype i = matches.size() - 1; i >= 1; --i)
            physical_.remove(matches[i]->first, matches[i]->count);
        if (!matches.isEmpty()) {
            const LogicalLine& first = *matches.front();
            physical_.remove(first.first, first.count);
            if (!value.isEmpty())
                physical_.insert(first.first, newLine);
        } else {
            insertIntoGlobal(newLine);
        }
        parse();
        return true;
    }

    QByteArray bytes() const
    {
        if (physical_.isEmpty())
            return {};
        return (physical_.join(u'\n') + u'\n').toUtf8();
    }

private:
    static bool isGlobalParameter(const LogicalLine& line, const QString& key)
    {
        return line.kind == LogicalLine::Kind::Parameter && line.inGlobal && line.key == key;
    }

    void insertIntoGlobal(const QString& newLine)
    {
        const LogicalLine* section = nullptr;
        const LogicalLine* lastParameter = nullptr;
        for (const LogicalLine& line : logical_) {
            if (line.kind == LogicalLine::Kind::Section) {
                if (section != nullptr)
                    break;
                if (line.inGlobal)
                    section = &line;
            } else if (section != nullptr && line.kind == LogicalLine::Kind::Parameter) {
                lastParameter = &line;
            }
        }
        if (section == nullptr) {
            physical_.insert(0, newLine);
            physical_.insert(0, QStringLiteral("[global]"));
            return;
        }
        const LogicalLine& anchor = lastParameter != nullptr ? *lastParameter : *section;
        physical_.insert(anchor.first + anchor.count, newLine);
    }

    void parse()
    {
        logical_.clear();
        // Lines before the first section header belong to the global section.
        bool inGlobal = true;
        for (qsizetype i = 0; i < physical_.size();) {
            LogicalLine line;
            line.first = i;
            QString joined = withoutCarriageReturn(physical_[i]);
            while (joined.endsWith(u'\\') && i + 1 < physical_.size()) {
                joined.chop(1);
                ++i;
                joined += withoutCarriageReturn(physical_[i]);
            }
            ++i;
            line.count = i - line.first;
            classify(joined, line);
            if (line.kind == LogicalLine::Kind::Section)
                inGlobal = isGlobalSectionName(line.key);
            line.inGlobal = inGlobal;
            logical_.append(line);
        }
    }

    static QString withoutCarriageReturn(QString text)
    {
        if (text.endsWith(u'\r'))
            text.chop(1);
        return text;
    }

    static void classify(const QString& text, LogicalLine& line)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            line.kind = LogicalLine::Kind::Blank;
        } else if (trimmed.startsWith(u'#') || trimmed.startsWith(u';')) {
            line.kind = LogicalLine::Kind::Comment;
        } else if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            line.kind = close > 0 ? LogicalLine::Kind::Section : LogicalLine::Kind::Other;
            line.key = nameKey(QStringView(trimmed).mid(1, close - 1));
        } else if (const qsizetype equals = trimmed.indexOf(u'='); equals > 0) {
            line.kind = LogicalLine::Kind::Parameter;
            line.key = nameKey(QStringView(trimmed).left(equals));
            line.value = trimmed.mid(equals + 1).trimmed();
        }
    }

    QStringList physical_;
    QList<LogicalLine> logical_;
};

// A value or name that would end the line, continue it or start a section changes more of the
// file than the one parameter.
bool isWritable(const QString& parameter, const QString& value)
{
    const auto breaksLine = [](const QString& text) {
        return text.contains(u'\n') || text.contains(u'\r') || text.endsWith(u'\\');
    };
    const QString name = parameter.trimmed();
    if (name.isEmpty() || name.contains(u'=') || breaksLine(parameter) || breaksLine(value))
        return false;
    return !name.startsWith(u'[') && !name.startsWith(u'#') && !name.startsWith(u';');
}

} // namespace

SambaConfig::SambaConfig(QString path) : path_(std::move(path))
{
}

QString SambaConfig::globalValue(const QString& parameter) const
{
    QByteArray bytes;
    if (ReadWholeFile(path_, bytes) != 0)
        return {};
    return SmbConfText(bytes).globalValue(nameKey(parameter)).value_or(QString());
}

int SambaConfig::setGlobalValue(const QString& parameter, const QString& value)
{
    if (!isWritable(parameter, value))
        return EINVAL;
    QByteArray bytes;
    if (const int error = ReadWholeFile(path_, bytes); error != 0 && error != ENOENT)
        return error;
    SmbConfText text(bytes);
    if (!text.set(parameter.trimmed(), value.trimmed()))
        return 0;
    return ReplaceFileAtomically(path_, text.bytes());
}

} // namespace quillon
