#pragma once

#include <QString>

namespace quillon {

// A DNS domain as resolver files and services take it: dot-separated labels of letters, digits,
// '-' and '_', each 1 to 63 characters, at most 253 in all, one trailing dot allowed. Anything
// else (blanks, line breaks, empty labels) would change what the written file says.
bool IsValidDomainName(const QString& domain);

} // namespace quillon
