#include "platform/windows/WindowsErrorText.h"

#include <lmerr.h>

#include <string>

namespace quillon {

namespace {

// WMI's own codes (facility ITF, 0x8004xxxx) have their texts in its message table, not in the
// system's.
constexpr DWORD kWmiCodeMask = 0xFFFF0000;
constexpr DWORD kWmiCodes = 0x80040000;

QString MessageFrom(DWORD source, HMODULE module, DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | source | FORMAT_MESSAGE_IGNORE_INSERTS,
                       module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr)
        return {};
    const QString text = QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed();
    LocalFree(buffer);
    return text;
}

// The message table of a library in the system folder, loaded as data only.
QString MessageFromSystemLibrary(const wchar_t* relativePath, DWORD code)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    const std::wstring path = std::wstring(folder, length) + L"\\" + relativePath;
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return {};
    const QString text = MessageFrom(FORMAT_MESSAGE_FROM_HMODULE, module, code);
    FreeLibrary(module);
    return text;
}

} // namespace

QString SystemMessage(DWORD code)
{
    // As Microsoft's "Looking Up Text for Error Code Numbers" does: the network-management
    // range from netmsg.dll, WMI's codes from its own library, the rest from the system.
    if (code >= NERR_BASE && code <= MAX_NERR)
        return MessageFromSystemLibrary(L"netmsg.dll", code);
    if ((code & kWmiCodeMask) == kWmiCodes) {
        const QString text = MessageFromSystemLibrary(L"wbem\\wmiutils.dll", code);
        if (!text.isEmpty())
            return text;
    }
    return MessageFrom(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code);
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
