#include "ui/dialogs/AdditionalAddress.h"

#include <arpa/inet.h>

namespace quillon {

namespace {

const QChar kQuote = QLatin1Char('"');

bool NeedsQuotes(const QString& field)
{
    for (QChar c : field) {
        if (c == QLatin1Char(' ') || c == kQuote || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool IsQuotedForm(const QString& field)
{
    if (field.size() < 2 || !field.startsWith(kQuote) || !field.endsWith(kQuote))
        return false;
    const QString inner = field.mid(1, field.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != kQuote)
            continue;
        if (i + 1 >= inner.size() || inner.at(i + 1) != kQuote)
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool IsInetAddress(const QString& text)
{
    // The parser reads a C string: an embedded zero would hide whatever follows it.
    if (text.contains(QChar(0)))
        return false;
    return inet_addr(text.toUtf8().constData()) != INADDR_NONE;
}

QString StoredAddressField(const QString& field)
{
    if (!NeedsQuotes(field) || IsQuotedForm(field))
        return field;
    return kQuote + QString(field).replace(kQuote, QStringLiteral("\"\"")) + kQuote;
}

} // namespace quillon
