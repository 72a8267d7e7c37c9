/*
 * Builds command line text by quoting each argument, even one without blanks, so an empty argument
 * survives as "".
 */
#include "platform/windows/CommandLineText.h"

namespace quillon {

QString QuotedArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        // Backslashes are held back until the next character shows how to write them: a\"b gets
        // 2*1+1 = 3 before the quote, while a\b keeps its one.
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only before a quote.
        const qsizetype written = c == u'"' ? 2 * backslashes + 1 : backslashes;
        quoted += QString(written, u'\\');
        quoted += c;
        backslashes = 0;
    }
    // ... and before the closing quote.
    quoted += QString(2 * backslashes, u'\\');
    return quoted + QLatin1Char('"');
}

QString QuotedArguments(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(QuotedArgument(argument));
    return quoted.join(QLatin1Char(' '));
}

} // namespace quillon
