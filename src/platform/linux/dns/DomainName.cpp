/*
 * Accepts or refuses a DNS domain by one anchored pattern and a total length.
 */
#include "platform/linux/dns/DomainName.h"

#include <QRegularExpression>

namespace quillon {

bool IsValidDomainName(const QString& domain)
{
    // `\z` refuses a final line break, which `$` would let through.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?"
                       "(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*\\.?\\z"));
    QString withoutDot = domain;
    if (withoutDot.endsWith(QLatin1Char('.')))
        withoutDot.chop(1);
    // The dot is not counted, so 253 characters plus a dot pass, while "." alone is empty here.
    return !withoutDot.isEmpty() && withoutDot.size() <= 253 && pattern.match(domain).hasMatch();
}

} // namespace quillon
