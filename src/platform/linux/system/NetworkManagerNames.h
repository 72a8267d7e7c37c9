#pragma once

#include <QString>

namespace quillon {

// The name of the connection NetworkManager has active on a device ("Wired connection 1");
// "" when NetworkManager does not run, does not know the device or has nothing active on it.
QString ActiveConnectionName(const QString& interfaceName);

} // namespace quillon
