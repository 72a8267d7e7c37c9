/*
 * Edits resolver configuration as lines of text. Queries split the text into lines and
 * blank-separated words and look at the first word. Setters build the new lines and pass them to
 * `replaceLines`, the one place where `text_` changes after construction. Since both address
 * families share a keyword, a setter for one family first collects the other's words and writes
 * both back.
 */
#include "platform/linux/dns/ResolvConfText.h"

#include "validation/Ipv4Text.h"
#include "validation/Ipv6Text.h"

#include <QRegularExpression>

namespace quillon {

namespace {

const QString kNameServer = QStringLiteral("nameserver");
const QString kSearch = QStringLiteral("search");
const QString kDomain = QStringLiteral("domain");

QStringList Words(const QString& line)
{
    return line.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
}

QStringList Lines(const QString& text)
{
    // A final line break makes `split` return an extra empty string. It is dropped, or each
    // rewrite would add a blank line at the end.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString Keyword(const QString& line)
{
    const QStringList words = Words(line);
    return words.isEmpty() ? QString() : words.first();
}

} // namespace

ResolvConfText::ResolvConfText(QString text) : text_(std::move(text))
{
}

// Returns the words unchanged, so that a setter writes the other family back with its spelling and
// zone intact. `nameserver` without an address is skipped.
QStringList ResolvConfText::serverWords(bool ipv6) const
{
    QStringList servers;
    for (const QString& line : Lines(text_)) {
        const QStringList words = Words(line);
        if (words.size() < 2 || words[0] != kNameServer)
            continue;
        // A scoped address ("fe80::1%eth0") is IPv6 too, kept though no profile names one.
        if (ipv6 ? words[1].contains(QLatin1Char(':')) : ParseIpv4(words[1]).has_value())
            servers << words[1];
    }
    return servers;
}

QStringList ResolvConfText::nameServers() const
{
    return serverWords(false);
}

QStringList ResolvConfText::ipv6NameServers() const
{
    QStringList servers;
    // Compresses each usable address, which makes the result comparable with a profile's; the
    // others are left out here but stay in the file.
    for (const QString& word : serverWords(true))
        if (const std::optional<QString> address = UsableIpv6Address(word))
            servers << *address;
    return servers;
}

QString ResolvConfText::dnsDomain() const
{
    QString domain;
    for (const QString& line : Lines(text_)) {
        const QStringList words = Words(line);
        // No early exit, because a later line overrides an earlier one. A keyword with nothing
        // after it resets the domain to "".
        if (!words.isEmpty() && (words[0] == kSearch || words[0] == kDomain))
            domain = words.value(1);
    }
    return domain;
}

void ResolvConfText::setNameServers(const QStringList& servers)
{
    setServerLines(servers, serverWords(true));
}

void ResolvConfText::setIpv6NameServers(const QStringList& servers)
{
    setServerLines(serverWords(false), servers);
}

void ResolvConfText::setServerLines(const QStringList& ipv4, const QStringList& ipv6)
{
    QStringList lines;
    for (const QString& server : ipv4 + ipv6)
        lines << kNameServer + QLatin1Char(' ') + server;
    replaceLines({kNameServer}, lines);
}

void ResolvConfText::setDnsDomain(const QString& domain)
{
    QStringList lines;
    if (!domain.isEmpty())
        lines << kSearch + QLatin1Char(' ') + domain;
    replaceLines({kSearch, kDomain}, lines);
}

// Puts the whole replacement where the first matching line stood and drops the later matches. With
// `nameserver A`, `options x`, `nameserver B` and the replacement `nameserver C`, the result is
// `nameserver C`, `options x`. An empty replacement just deletes the matches.
void ResolvConfText::replaceLines(const QStringList& keywords, const QStringList& replacement)
{
    QStringList result;
    bool placed = false;
    for (const QString& line : Lines(text_)) {
        if (!keywords.contains(Keyword(line))) {
            result << line;
            continue;
        }
        if (!placed)
            result << replacement;
        placed = true;
    }
    if (!placed)
        result << replacement;
    text_ = result.isEmpty() ? QString() : result.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace quillon
