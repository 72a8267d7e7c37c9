#include "validation/Names.h"

#include <QRegularExpression>
#include <QStringList>

namespace quillon {

namespace {

constexpr qsizetype kNetBiosNameLength = 15;
constexpr qsizetype kHostLabelLength = 63;
constexpr qsizetype kHostNameLength = 64; // HOST_NAME_MAX
constexpr qsizetype kDomainNameLength = 253;
constexpr qsizetype kInterfaceNameLength = 15; // IFNAMSIZ less its terminator

bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Characters a reader of smb.conf cannot see, or that turn the text around it (bidi
// overrides, zero-width marks, line separators): a workgroup must read as it is.
bool IsHiddenCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsValidHostLabel(const QString& name)
{
    if (name.isEmpty() || name.size() > kHostLabelLength || name.startsWith(u'-')
        || name.endsWith(u'-'))
        return false;
    for (const QChar c : name) {
        if (!IsAsciiLetterOrDigit(c) && c != u'-')
            return false;
    }
    return true;
}

bool IsValidHostName(const QString& name)
{
    if (name.size() > kHostNameLength)
        return false;
    for (const QString& label : name.split(u'.'))
        if (!IsValidHostLabel(label))
            return false;
    return true;
}

bool IsValidComputerName(const QString& name)
{
    return IsValidHostLabel(name) && name.size() <= kNetBiosNameLength;
}

bool IsValidWorkgroupName(const QString& name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|;=");
    if (name.isEmpty() || name.size() > kNetBiosNameLength)
        return false;
    // Samba trims a value, so surrounding blanks would not be read back.
    if (name.front().isSpace() || name.back().isSpace())
        return false;
    for (const QChar c : name) {
        if (IsHiddenCharacter(c) || refused.contains(c))
            return false;
    }
    return true;
}

bool IsValidDomainName(const QString& domain)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?"
                       "(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*\\.?\\z"));
    QString withoutDot = domain;
    if (withoutDot.endsWith(QLatin1Char('.')))
        withoutDot.chop(1);
    return !withoutDot.isEmpty() && withoutDot.size() <= kDomainNameLength
        && pattern.match(domain).hasMatch();
}

#ifdef _WIN32
// Windows names an adapter by its GUID, 8-4-4-4-12 hexadecimal digits; the machine-wide steps
// name the loopback link as on Linux.
bool IsValidInterfaceName(const QString& name)
{
    static const QRegularExpression guid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return name == u"lo" || guid.match(name).hasMatch();
}
#else
bool IsValidInterfaceName(const QString& name)
{
    if (name.isEmpty() || name.size() > kInterfaceNameLength || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == u'/' || c == u':')
            return false;
    return true;
}
#endif

} // namespace quillon
