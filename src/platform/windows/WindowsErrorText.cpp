/*
 * Turns system error numbers and HRESULTs into text for messages.
 */
#include "platform/windows/WindowsErrorText.h"

namespace quillon {

QString SystemMessage(DWORD code)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
    // arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr)
        return {};
    const QString text = QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed();
    LocalFree(buffer);
    return text;
}

QString ComFailure(const QString& what, HRESULT result)
{
    // The unsigned cast keeps a failure code, negative as an HRESULT, at eight digits; "0x" stays
    // outside toUpper().
    const QString number = QStringLiteral("0x")
        + QStringLiteral("%1").arg(static_cast<quint32>(result), 8, 16, QLatin1Char('0')).toUpper();
    const QString text = SystemMessage(static_cast<DWORD>(result));
    return what + QStringLiteral(" failed: ") + number
        + (text.isEmpty() ? QString() : QLatin1Char(' ') + text);
}

} // namespace quillon
