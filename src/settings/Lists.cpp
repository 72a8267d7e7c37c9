/*
 * Splits text at a separator and joins entries so that each ends with one; splitting a joined list
 * gives the same entries back if none contains the separator.
 */
#include "settings/Lists.h"

namespace quillon {

QStringList SplitList(const QString& text, QChar separator)
{
    QStringList list;
    QString entry;
    for (QChar c : text) {
        if (c == separator) {
            list.append(entry);
            entry.clear();
        } else {
            entry.append(c);
        }
    }
    // So "a|b" and "a|b|" both give "a" and "b".
    if (!entry.isEmpty())
        list.append(entry);
    return list;
}

QString JoinList(const QStringList& list, QChar separator)
{
    QString text;
    for (const QString& entry : list)
        text += entry + separator;
    return text;
}

} // namespace quillon
