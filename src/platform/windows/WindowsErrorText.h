#pragma once

#include <QString>

#include <windows.h>

namespace quillon {

// The system's message text for an error number or HRESULT, without its trailing line break;
// "" when the system has none.
QString SystemMessage(DWORD code);

// "<what> failed: 0x8004100E <the system's text>", the form in which a failed COM call is
// reported to the user.
QString ComFailure(const QString& what, HRESULT result);

} // namespace quillon
