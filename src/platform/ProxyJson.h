#pragma once

#include "platform/DesktopProxy.h"

#include <QJsonObject>

namespace quillon {

// A proxy as a JSON object ("mode": "none" | "manual" | "auto", "http", "https", "ftp",
// "socks": "host:port", "" for neither, "sameForAll", "directHosts", "autoConfigUrl"), as the
// simulated machine and a trial's snapshot keep it.
QJsonObject ProxyToJson(const ProxySettings& proxy);
// nullopt when the object is not a proxy (the mode unknown or a field of the wrong type).
std::optional<ProxySettings> ProxyFromJson(const QJsonObject& json);

} // namespace quillon
