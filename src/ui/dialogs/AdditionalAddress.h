#pragma once

#include <QString>

namespace quillon {

// True when the C library's dotted-address parser (inet_addr) takes the text. Like inet_addr it
// refuses 255.255.255.255, which is its failure value.
bool IsInetAddress(const QString& text);

} // namespace quillon
