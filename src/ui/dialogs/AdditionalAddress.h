#pragma once

#include <QString>

namespace quillon {

// True when the C library's dotted-address parser (inet_addr) takes the text. Like inet_addr it
// refuses 255.255.255.255, which is its failure value.
bool IsInetAddress(const QString& text);

// One field of a stored address entry as SaveAddressList writes it: in double quotes, inner
// quotes doubled, when it holds a blank, a control character, a double quote or a colon.
// Loading does not remove the quotes, so a field that already stands in that quoted form is
// written as it is and does not gain another layer on every OK.
QString StoredAddressField(const QString& field);

} // namespace quillon
