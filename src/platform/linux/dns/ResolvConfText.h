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
    // The first domain of the last `search` or `domain` line (the resolver lets the last win).
    QString dnsDomain() const;

    // All `nameserver` lines replaced by one line per server, standing where the first of them
    // stood (appended when there was none); an empty list removes them.
    void setNameServers(const QStringList& servers);
    // All `search` and `domain` lines replaced by `search <domain>`; "" removes them.
    void setDnsDomain(const QString& domain);

private:
    void replaceLines(const QStringList& keywords, const QStringList& replacement);

    QString text_;
};

} // namespace quillon
