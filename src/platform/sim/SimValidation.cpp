/*
 * Validates and normalises text for network settings. The dotted address checks and NormalAddress
 * go through ParseDottedQuad, which packs four octets into one 32-bit number with the first octet
 * on top, so they can shift and mask instead of handling text. The name checks match patterns that
 * are compiled on first use and kept. Nothing is changed or thrown: a check answers false for text
 * it does not take.
 */
#include "platform/sim/SimValidation.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace quillon {

namespace {

std::optional<std::uint32_t> ParseDottedQuad(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int octet = match.captured(i).toInt();
        // The pattern lets through three digits, up to 999, so the octet's range is checked here.
        if (octet > 255)
            return std::nullopt;
        value = (value << 8) | static_cast<std::uint32_t>(octet);
    }
    return value;
}

} // namespace

bool IsHostAddress(const QString& text)
{
    constexpr std::uint32_t kLoopback = 127;
    // IsServerAddress must come first: it is true only for text that parses, so the optional holds
    // a value when it is dereferenced.
    return IsServerAddress(text) && *ParseDottedQuad(text) >> 24 != kLoopback;
}

bool IsServerAddress(const QString& text)
{
    const std::optional<std::uint32_t> value = ParseDottedQuad(text);
    if (!value)
        return false;
    const std::uint32_t first = *value >> 24;
    // From 224 up lie multicast and the reserved range, which ends in 255.255.255.255.
    return first != 0 && first < 224;
}

bool IsSubnetMask(const QString& text)
{
    const std::optional<std::uint32_t> value = ParseDottedQuad(text);
    if (!value || *value == 0)
        return false;
    const std::uint32_t inverted = ~*value;
    return (inverted & (inverted + 1)) == 0;
}

bool IsDomainName(const QString& text)
{
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    // "a..b" and a trailing dot both yield an empty label, which the pattern refuses.
    return std::all_of(labels.begin(), labels.end(),
                       [](const QString& l) { return label.match(l).hasMatch(); });
}

bool IsNetBiosName(const QString& text)
{
    static const QRegularExpression forbidden(
        QStringLiteral("[\\\\/:*?\"<>|.,~!@#$%^&'(){}\\[\\];=+\\s]"));
    return !text.isEmpty() && text.size() <= 15 && !forbidden.match(text).hasMatch();
}

bool IsMetric(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Writing the number back refuses other spellings of it, such as "007" or "+7".
    return ok && value >= 1 && value <= 9999 && text == QString::number(value);
}

bool AllOf(const QStringList& list, bool (*check)(const QString&))
{
    // True for an empty list.
    return std::all_of(list.begin(), list.end(), check);
}

QString NormalAddress(const QString& text)
{
    const std::optional<std::uint32_t> value = ParseDottedQuad(text);
    if (!value)
        return text;
    // Octets are read as decimal, so 010 comes out as 10, not as octal 8.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(*value >> 24)
        .arg((*value >> 16) & 0xff)
        .arg((*value >> 8) & 0xff)
        .arg(*value & 0xff);
}

QStringList NormalServerAddresses(const QStringList& list)
{
    QStringList normal;
    for (const QString& text : list)
        normal << NormalAddress(text);
    return normal;
}

} // namespace quillon
