/*
 * Turns IPv6 text into eight 16-bit groups and back into one spelling, refusing what a profile may
 * not hold. The text is cut at "::" and each side read on its own, then the groups are judged as
 * numbers and written anew, so two spellings of one address come out equal. An entry has its
 * prefix length split off first and sends the rest the same way. Calls share no state, and a
 * failure at any step comes back as nullopt.
 */
#include "validation/Ipv6Text.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace quillon {

namespace {

constexpr qsizetype kMaxGroupDigits = 4;
constexpr int kMaxPrefixLength = 128;

bool IsDecimalDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also take those of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int HexDigit(QChar c)
{
    if (IsDecimalDigit(c))
        return c.unicode() - '0';
    const char16_t lower = c.toLower().unicode();
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::uint16_t> ReadGroup(QStringView text)
{
    // Four hex digits at most keep the value within ffff, so the cast below loses nothing. The
    // empty test refuses a stray colon, as in "1:".
    if (text.isEmpty() || text.size() > kMaxGroupDigits)
        return std::nullopt;
    std::uint16_t value = 0;
    for (const QChar c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = static_cast<std::uint16_t>(value * 16 + digit);
    }
    return value;
}

// Decimal digits only, no leading zero, at most MAX of them.
bool IsPlainNumber(QStringView text, qsizetype max)
{
    // toInt alone would also take a sign or blanks, so the characters are checked first; the
    // length limit keeps the later conversion in range.
    return !text.isEmpty() && text.size() <= max && (text.size() == 1 || text.front() != u'0')
        && std::all_of(text.begin(), text.end(), IsDecimalDigit);
}

// The dotted IPv4 tail as two groups: four decimal numbers 0-255 without leading zeros.
std::optional<std::array<std::uint16_t, 2>> ReadDottedTail(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> octets{};
    for (qsizetype i = 0; i < 4; ++i) {
        if (!IsPlainNumber(parts[i], 3))
            return std::nullopt;
        octets[i] = parts[i].toInt();
        if (octets[i] > 255)
            return std::nullopt;
    }
    return std::array<std::uint16_t, 2>{static_cast<std::uint16_t>(octets[0] << 8 | octets[1]),
                                        static_cast<std::uint16_t>(octets[2] << 8 | octets[3])};
}

// The groups of one side of "::" (or of the whole address); the last may be dotted.
std::optional<std::vector<std::uint16_t>> ReadSide(QStringView text, bool dottedAllowed)
{
    std::vector<std::uint16_t> groups;
    // split would give one empty part here, which ReadGroup refuses, yet a side of "::" may be
    // empty, as in "::1".
    if (text.isEmpty())
        return groups;
    const QList<QStringView> parts = text.split(QLatin1Char(':'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (dottedAllowed && i == parts.size() - 1 && parts[i].contains(QLatin1Char('.'))) {
            const auto tail = ReadDottedTail(parts[i]);
            if (!tail)
                return std::nullopt;
            groups.insert(groups.end(), tail->begin(), tail->end());
        } else if (const auto group = ReadGroup(parts[i])) {
            groups.push_back(*group);
        } else {
            return std::nullopt;
        }
    }
    return groups;
}

bool IsUsable(const Ipv6Groups& g)
{
    const bool zeroHead = std::all_of(g.begin(), g.begin() + 5, [](auto v) { return v == 0; });
    const bool unspecifiedOrLoopback = zeroHead && g[5] == 0 && g[6] == 0 && g[7] <= 1;
    const bool multicast = (g[0] & 0xff00) == 0xff00;
    const bool mappedIpv4 = zeroHead && g[5] == 0xffff;
    return !unspecifiedOrLoopback && !multicast && !mappedIpv4;
}

} // namespace

std::optional<Ipv6Groups> ReadIpv6Groups(QStringView text)
{
    const qsizetype gap = text.indexOf(QStringLiteral("::"));
    // Searching from gap + 1 lets overlapping pairs count, so ":::" is refused here.
    if (gap >= 0 && text.indexOf(QStringLiteral("::"), gap + 1) >= 0)
        return std::nullopt;
    const QStringView head = gap >= 0 ? text.left(gap) : text;
    const QStringView tail = gap >= 0 ? text.mid(gap + 2) : QStringView();
    // A dotted part may only end the address, so the head may have one only when no "::" follows
    // it.
    const auto before = ReadSide(head, gap < 0);
    const auto after = ReadSide(tail, true);
    if (!before || !after)
        return std::nullopt;
    const std::size_t written = before->size() + after->size();
    // Beside "::" at most seven groups may be written, so that it stands for at least one. Empty
    // text has no gap and no groups, and fails because 0 is not 8.
    if (gap < 0 ? written != 8 : written > 7)
        return std::nullopt;
    Ipv6Groups groups{};
    std::copy(before->begin(), before->end(), groups.begin());
    // The tail is set against the end and the zeros between stay: "fe80::1" puts fe80 in group 0
    // and 1 in group 7.
    std::copy(after->begin(), after->end(), groups.end() - static_cast<long>(after->size()));
    return groups;
}

QString CompressedIpv6(const Ipv6Groups& groups)
{
    int runStart = -1;
    int runLength = 0;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        // Strictly longer keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 gives
        // 2001:db8::1:0:0:1.
        if (j - i > runLength && j - i >= 2) {
            runStart = i;
            runLength = j - i;
        }
        // On a nonzero group j equals i, and i + 1 is what moves the loop on.
        i = std::max(j, i + 1);
    }
    const auto written = [&](int from, int to) {
        QStringList parts;
        for (int i = from; i < to; ++i)
            parts.append(QString::number(groups[i], 16));
        return parts.join(QLatin1Char(':'));
    };
    if (runStart < 0)
        return written(0, 8);
    // An empty range is written as nothing, so eight zero groups give "::".
    return written(0, runStart) + QStringLiteral("::") + written(runStart + runLength, 8);
}

std::optional<QString> UsableIpv6Address(QStringView text)
{
    const std::optional<Ipv6Groups> groups = ReadIpv6Groups(text);
    if (!groups || !IsUsable(*groups))
        return std::nullopt;
    return CompressedIpv6(*groups);
}

std::optional<QString> UsableIpv6Entry(QStringView text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    // A second slash stays in the prefix and fails the digit check.
    const QStringView prefix = text.mid(slash + 1);
    if (!IsPlainNumber(prefix, 3))
        return std::nullopt;
    const int length = prefix.toInt();
    if (length < 1 || length > kMaxPrefixLength)
        return std::nullopt;
    const std::optional<QString> address = UsableIpv6Address(text.left(slash));
    if (!address)
        return std::nullopt;
    return *address + QLatin1Char('/') + QString::number(length);
}

} // namespace quillon
