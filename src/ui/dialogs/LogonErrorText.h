#pragma once

#include <QString>
#include <cstdint>

namespace quillon {

class Accounts;

// The error line of a restart under another account that failed with CODE (a Windows error
// number, as Accounts reports it). On Windows: "Error", the number and the system's message. Where
// the restart goes through su, the number is no system's own: the line says in the user's language
// what su or the logon made of it.
QString LogonErrorText(std::uint32_t code, const Accounts& accounts);

} // namespace quillon
