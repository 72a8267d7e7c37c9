#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace quillon {

// Every separator ends the current entry (an empty one too); after the last character the
// current entry is added only when it is not empty. "" gives no entry, "|" one empty entry.
QStringList SplitList(const QString& text, QChar separator);
// Every entry followed by the separator; an empty list gives "".
QString JoinList(const QStringList& list, QChar separator);

} // namespace quillon
