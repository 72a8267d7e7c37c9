#pragma once

#include <QString>
#include <QStringList>

#include <windows.h>

#include <optional>

namespace quillon {

// An open registry key, closed when it goes.
class RegistryKey {
public:
    // Opens an existing key (never creates one); check isOpen().
    RegistryKey(HKEY root, const QString& path, REGSAM access);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool isOpen() const { return key_ != nullptr; }
    // A REG_SZ or REG_EXPAND_SZ value as stored; nullopt when missing or of another type.
    std::optional<QString> text(const QString& name) const;
    // A REG_DWORD value; nullopt when missing or of another type.
    std::optional<DWORD> number(const QString& name) const;
    // Each returns the system error number, ERROR_SUCCESS when done.
    LSTATUS setNumber(const QString& name, DWORD value);
    LSTATUS setText(const QString& name, const QString& text);
    // REG_MULTI_SZ: every entry followed by a zero character, and one more at the end.
    LSTATUS setMultiText(const QString& name, const QStringList& entries);
    // ERROR_SUCCESS also when there was no such value.
    LSTATUS remove(const QString& name);

private:
    HKEY key_ = nullptr;
};

} // namespace quillon
