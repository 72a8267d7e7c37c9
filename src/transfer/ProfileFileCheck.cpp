#include "transfer/ProfileFileCheck.h"

#include "transfer/ProfileFileFormat.h"

#include "settings/AddressLists.h"
#include "settings/Profile.h"
#include "validation/Ipv6Text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace quillon {

namespace {

constexpr int kLongestPauseSeconds = 86400;
constexpr int kLongestText = 2047; // what the settings file reads of a value
constexpr int kLongestWorkgroup = 15;
constexpr int kLongestDomain = 253;
constexpr int kLargestMetric = 9999; // as the main window takes it

bool IsOctets(const QString& text, quint32* value = nullptr)
{
    static const QRegularExpression dotted(
        QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return false;
    quint32 address = 0;
    for (int i = 1; i <= 4; ++i) {
        const uint octet = match.captured(i).toUInt();
        if (octet > 255)
            return false;
        address = (address << 8) | octet;
    }
    if (value)
        *value = address;
    return true;
}

bool IsMask(const QString& text)
{
    quint32 mask = 0;
    if (!IsOctets(text, &mask) || mask == 0)
        return false;
    // One block of ones from the left: inverted, it is one less than a power of two.
    const quint32 hostPart = ~mask;
    return (hostPart & (hostPart + 1)) == 0;
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

std::optional<QString> TextProblem(const QString& value)
{
    if (value.size() > kLongestText)
        return QStringLiteral("longer than %1 characters").arg(kLongestText);
    if (HasControlCharacter(value))
        return QStringLiteral("holds a control character");
    return std::nullopt;
}

std::optional<QString> AddressListProblem(const QString& value, bool withMasks)
{
    const QStringList entries = StoredEntries(value);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QStringList fields = StoredFields(entries.at(i));
        const QString where = QStringLiteral("entry %1").arg(i + 1);
        if (entries.at(i).isEmpty())
            return where + QStringLiteral(" is empty");
        if (!IsOctets(fields.value(0)))
            return QStringLiteral("%1: \"%2\" is not an IPv4 address").arg(where, fields.value(0));
        if (withMasks && (fields.size() != 2 || !IsMask(fields.at(1))))
            return QStringLiteral("%1: \"%2\" needs a subnet mask after a colon, such as "
                                  "255.255.255.0")
                .arg(where, entries.at(i));
        if (!withMasks && fields.size() != 1)
            return QStringLiteral("%1: \"%2\" is not an IPv4 address").arg(where, entries.at(i));
    }
    return std::nullopt;
}

// IPv6 entries, each a usable address, with its prefix length where the list keeps one.
std::optional<QString> Ipv6ListProblem(const QString& value, bool withPrefix)
{
    const QStringList entries = StoredEntries(value);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        if (withPrefix ? UsableIpv6Entry(entry).has_value() : UsableIpv6Address(entry).has_value())
            continue;
        return QStringLiteral("entry %1: \"%2\" is not %3")
            .arg(i + 1)
            .arg(entry,
                 withPrefix ? QStringLiteral("an IPv6 address with its prefix length, such "
                                             "as 2001:db8::5/64")
                            : QStringLiteral("an IPv6 address"));
    }
    return std::nullopt;
}

std::optional<QString> DomainProblem(const QString& value, const QString& what)
{
    static const QRegularExpression labels(
        QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?"
                       "(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*\\.?$"));
    if (value.isEmpty() || (value.size() <= kLongestDomain && labels.match(value).hasMatch()))
        return std::nullopt;
    return QStringLiteral("\"%1\" is not %2").arg(value, what);
}

std::optional<QString> ValueProblem(ValueKind kind, const QString& value)
{
    if (const std::optional<QString> text = TextProblem(value))
        return text;
    switch (kind) {
    case ValueKind::Text:
        return std::nullopt;
    case ValueKind::Format:
        if (value == kProfileFileFormat)
            return std::nullopt;
        return QStringLiteral("format \"%1\" is not one this Quillon reads (it reads %2)")
            .arg(value, kProfileFileFormat);
    case ValueKind::Boolean:
        if (value == QLatin1String("0") || value == QLatin1String("1"))
            return std::nullopt;
        return QStringLiteral("\"%1\" is not 0 or 1").arg(value);
    case ValueKind::Seconds: {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (ok && seconds >= 0 && seconds <= kLongestPauseSeconds && !value.startsWith(u'+'))
            return std::nullopt;
        return QStringLiteral("\"%1\" is not a number of seconds from 0 to %2")
            .arg(value)
            .arg(kLongestPauseSeconds);
    }
    case ValueKind::AddressesWithMasks:
        return AddressListProblem(value, true);
    case ValueKind::Addresses:
        return AddressListProblem(value, false);
    case ValueKind::HostName:
        return DomainProblem(value, QStringLiteral("a PC name (letters, digits and '-')"));
    case ValueKind::DomainName:
        return DomainProblem(value, QStringLiteral("a DNS domain"));
    case ValueKind::Workgroup: {
        static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
        if (value.size() <= kLongestWorkgroup && !value.contains(forbidden))
            return std::nullopt;
        return QStringLiteral("\"%1\" is not a workgroup (at most %2 characters, none of "
                              "\\ / : * ? \" < > |)")
            .arg(value)
            .arg(kLongestWorkgroup);
    }
    case ValueKind::HardwareAddress: {
        static const QRegularExpression mac(
            QStringLiteral("^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5}$"));
        if (value.isEmpty() || mac.match(value).hasMatch())
            return std::nullopt;
        return QStringLiteral("\"%1\" is not a MAC address such as 52:54:00:12:34:56").arg(value);
    }
    case ValueKind::Ipv6Method:
        // Empty reads as automatic.
        if (value.isEmpty())
            return std::nullopt;
        for (Ipv6Method method :
             {Ipv6Method::Automatic, Ipv6Method::Manual, Ipv6Method::Disabled}) {
            if (value.compare(Ipv6MethodName(method), Qt::CaseInsensitive) == 0)
                return std::nullopt;
        }
        return QStringLiteral("\"%1\" is not auto, manual or off").arg(value);
    case ValueKind::Ipv6Entries:
        return Ipv6ListProblem(value, true);
    case ValueKind::Ipv6Address:
        if (value.isEmpty() || UsableIpv6Address(value))
            return std::nullopt;
        return QStringLiteral("\"%1\" is not an IPv6 address").arg(value);
    case ValueKind::Ipv6Addresses:
        return Ipv6ListProblem(value, false);
    case ValueKind::Metric: {
        bool ok = false;
        const int metric = value.toInt(&ok);
        if (ok && metric >= 0 && metric <= kLargestMetric && !value.startsWith(u'+'))
            return std::nullopt;
        return QStringLiteral("\"%1\" is not a metric from 0 to %2").arg(value).arg(kLargestMetric);
    }
    }
    return std::nullopt;
}

// Where each key of the profile stands, for the checks that weigh two keys together.
using KeyLines = QHash<QString, std::pair<int, QString>>;

std::optional<ProfileFileProblem> WholeProfileProblem(const KeyLines& profile, int profileLine)
{
    const auto on = [&](const char* key) {
        return profile.value(QString::fromLatin1(key).toLower()).second == QLatin1String("1");
    };
    if (on("chkIP") && on("IPradio")
        && StoredEntries(profile.value(QStringLiteral("iplist")).second).isEmpty()) {
        const int line = profile.value(QStringLiteral("ipradio")).first;
        return ProfileFileProblem{line ? line : profileLine,
                                  QStringLiteral("static addresses are chosen (IPradio=1) but "
                                                 "IPList holds none")};
    }
    return std::nullopt;
}

} // namespace

std::optional<ProfileFileProblem> CheckProfileFile(const QByteArray& contents)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QList<QByteArray> lines = contents.split('\n');
    QString section;
    int profileLine = 0;
    QSet<QString> sectionsSeen;
    QSet<QString> keysSeen;
    KeyLines profile;
    bool format = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        QByteArray bytes = lines.at(index);
        if (index == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString line = QString(decoder.decode(bytes)).trimmed();
        if (decoder.hasError())
            return ProfileFileProblem{number, QStringLiteral("is not UTF-8 text")};
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return ProfileFileProblem{number, QStringLiteral("a section name ends with ]")};
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (!IsProfileFileSection(section))
                return ProfileFileProblem{number,
                                          QStringLiteral("unknown section [%1]; a profile file "
                                                         "has [Quillon], [Adapter] and [Profile]")
                                              .arg(line.mid(1, line.size() - 2))};
            if (sectionsSeen.contains(section))
                return ProfileFileProblem{number, QStringLiteral("section %1 again").arg(line)};
            sectionsSeen.insert(section);
            if (section == kProfileSection.toLower())
                profileLine = number;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return ProfileFileProblem{number,
                                      QStringLiteral("neither a key=value line, a "
                                                     "[section] nor a ; comment")};
        if (section.isEmpty())
            return ProfileFileProblem{number, QStringLiteral("a key before the first section")};
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const std::optional<ValueKind> kind = KindOfKey(section, key);
        if (!kind)
            return ProfileFileProblem{number, QStringLiteral("unknown key \"%1\"").arg(key)};
        const QString seenKey = section + QLatin1Char('/') + key.toLower();
        if (keysSeen.contains(seenKey))
            return ProfileFileProblem{number, QStringLiteral("key \"%1\" again").arg(key)};
        keysSeen.insert(seenKey);
        if (const std::optional<QString> problem = ValueProblem(*kind, value))
            return ProfileFileProblem{number, key + QStringLiteral(": ") + *problem};
        if (*kind == ValueKind::Format)
            format = true;
        if (section == kProfileSection.toLower())
            profile.insert(key.toLower(), {number, value});
    }
    if (!format)
        return ProfileFileProblem{0,
                                  QStringLiteral("no [Quillon] section with Format=%1: not a "
                                                 "Quillon profile file")
                                      .arg(kProfileFileFormat)};
    if (!profileLine)
        return ProfileFileProblem{0, QStringLiteral("no [Profile] section")};
    if (!profile.contains(QStringLiteral("name")))
        return ProfileFileProblem{profileLine, QStringLiteral("the profile has no name")};
    return WholeProfileProblem(profile, profileLine);
}

} // namespace quillon
