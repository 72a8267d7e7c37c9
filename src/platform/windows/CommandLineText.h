#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// One argument in double quotes, written so that the C runtime's and CommandLineToArgvW's
// parsing gives it back unchanged (quotes inside escaped, backslashes before them doubled).
QString QuotedArgument(const QString& argument);

// Every argument quoted, joined by blanks.
QString QuotedArguments(const QStringList& arguments);

} // namespace quillon
