#include "platform/windows/Registry.h"

#include "platform/windows/WideText.h"

#include <vector>

namespace quillon {

namespace {

LSTATUS SetValue(HKEY key, const QString& name, DWORD type, const QString& data)
{
    // The data's size in bytes, its terminating zero included.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, Wide(name), 0, type, reinterpret_cast<const BYTE*>(data.utf16()),
                          bytes);
}

} // namespace

RegistryKey::RegistryKey(HKEY root, const QString& path, REGSAM access)
{
    if (RegOpenKeyExW(root, Wide(path), 0, access, &key_) != ERROR_SUCCESS)
        key_ = nullptr;
}

RegistryKey::~RegistryKey()
{
    if (key_)
        RegCloseKey(key_);
}

std::optional<QString> RegistryKey::text(const QString& name) const
{
    if (!key_)
        return std::nullopt;
    DWORD bytes = 0;
    // RRF_NOEXPAND keeps a part such as %TEMP% as it is written in the value.
    constexpr DWORD kTextTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(key_, nullptr, Wide(name), kTextTypes, nullptr, nullptr, &bytes)
        != ERROR_SUCCESS)
        return std::nullopt;
    // The first call gave only the size. For 8 bytes the buffer gets 5 elements, so a zero is left
    // over to end the text. A value that outgrew the buffer in between fails the second call and
    // reads as nullopt.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(key_, nullptr, Wide(name), kTextTypes, nullptr, buffer.data(), &bytes)
        != ERROR_SUCCESS)
        return std::nullopt;
    return QString::fromWCharArray(buffer.data());
}

std::optional<DWORD> RegistryKey::number(const QString& name) const
{
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    if (!key_
        || RegGetValueW(key_, nullptr, Wide(name), RRF_RT_REG_DWORD, nullptr, &value, &bytes)
            != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

LSTATUS RegistryKey::setNumber(const QString& name, DWORD value)
{
    return RegSetValueExW(key_, Wide(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value));
}

LSTATUS RegistryKey::setText(const QString& name, const QString& text)
{
    return SetValue(key_, name, REG_SZ, text);
}

LSTATUS RegistryKey::setMultiText(const QString& name, const QStringList& entries)
{
    // For the entries "a" and "b" this becomes 4 characters (a, 0, b, 0); SetValue then writes 5,
    // that is 10 bytes.
    QString data;
    for (const QString& entry : entries)
        data += entry + QChar(u'\0');
    // SetValue adds the closing zero.
    return SetValue(key_, name, REG_MULTI_SZ, data);
}

LSTATUS RegistryKey::remove(const QString& name)
{
    const LSTATUS status = RegDeleteValueW(key_, Wide(name));
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

} // namespace quillon
