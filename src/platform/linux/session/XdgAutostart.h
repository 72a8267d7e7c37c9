#pragma once

#include "platform/Autostart.h"

namespace quillon {

// The entry is <config home>/autostart/<valueName>.desktop, the config home being
// $XDG_CONFIG_HOME or ~/.config unless given.
class XdgAutostart : public Autostart {
public:
    explicit XdgAutostart(QString configHome = {});

    bool SetAutostart(const QString& valueName, const QString& programPath, bool enable,
                      const QString& suffix) override;

    // The Exec= value that starts programPath followed by suffix, quoted and escaped as the
    // Desktop Entry rules require.
    static QString execValue(const QString& programPath, const QString& suffix);

private:
    QString autostartFolder() const;

    QString configHome_;
};

} // namespace quillon
