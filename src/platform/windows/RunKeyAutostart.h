#pragma once

#include "platform/Autostart.h"

namespace quillon {

// Start with the user's logon: a value named after `valueName` under the current user's Run key,
// holding the program's quoted path and the suffix.
class RunKeyAutostart : public Autostart {
public:
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    // False when the Run key cannot be opened; throws PlatformError when the value cannot be
    // written or removed.
    bool SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                      const QString& suffix) override;

    // The quoted path (a path with blanks unquoted would start another program first), then
    // the suffix.
    static QString commandLine(const QString& programPath, const QString& suffix);
};

} // namespace quillon
