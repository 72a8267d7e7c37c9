#pragma once

#include <QString>

namespace quillon {

// The connection name (FriendlyName) that the IP helper reports for the adapter whose
// AdapterName is this setting identifier; "" when there is no such adapter.
QString IpHelperConnectionName(const QString& settingId);

} // namespace quillon
