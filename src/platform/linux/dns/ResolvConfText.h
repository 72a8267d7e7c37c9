#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The resolver's configuration text (resolv.conf). Only `nameserver`, `search` and `domain` lines
// are ever changed; comments, options and every other line keep their place and spelling.
class ResolvConfText {
public:
    explicit ResolvConfText(QString text);

    QString text() const { return text_; }

    // The IPv4 servers of the `nameserver` lines, in file order.
    QStringList nameServers() const;
    // The IPv6 ones that a profile can name (no zone), compressed, in file order.
    QStringList ipv6NameServers() const;
    // The first domain of the last `search` or `domain` line (the resolver lets the last win).
    QString dnsDomain() const;

    // The `nameserver` lines of one family replaced by one line per server; the other family's
    // stay. All of them stand where the first stood (appended when there was none), the IPv4
    // ones first; an empty list removes that family's. A line that names no address goes.
    void setNameServers(const QStringList& servers);
    void setIpv6NameServers(const QStringList& servers);
    // All `search` and `domain` lines replaced by `search <domain>`; "" removes them.
    void setDnsDomain(const QString& domain);

private:
    // The addresses of the `nameserver` lines of one family as written.
    QStringList serverWords(bool ipv6) const;
    void setServerLines(const QStringList& ipv4, const QStringList& ipv6);
    void replaceLines(const QStringList& keywords, const QStringList& replacement);

    QString text_;
};

} // namespace quillon
