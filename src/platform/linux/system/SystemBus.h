#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace quillon {

// The system bus when the named service is on it now (running, not merely activatable); nullopt
// otherwise. A machine without a system bus (a container, a test namespace) is asked nothing.
std::optional<QDBusConnection> SystemBusWith(const QString& serviceName);

} // namespace quillon
