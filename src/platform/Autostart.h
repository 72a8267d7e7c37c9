#pragma once

#include <QString>

namespace quillon {

// Start with the desktop session: an XDG autostart entry named after `valueName`.
class Autostart {
public:
    virtual ~Autostart() = default;
    // Registers (Exec= programPath + suffix) or removes the entry. Returns false when the
    // autostart folder cannot be opened; throws PlatformError when the entry cannot be written.
    virtual bool SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                              const QString& suffix) = 0;
};

} // namespace quillon
