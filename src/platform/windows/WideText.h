#pragma once

#include <QString>

#include <windows.h>

namespace quillon {

// The text as the zero-terminated UTF-16 string the W functions take; valid while the QString
// lives unchanged. A null QString gives a null pointer (the functions' "none").
inline LPCWSTR Wide(const QString& text)
{
    return text.isNull() ? nullptr : reinterpret_cast<LPCWSTR>(text.utf16());
}

} // namespace quillon
