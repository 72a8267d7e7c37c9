#pragma once

#include "platform/DesktopProxy.h"
#include "settings/Profile.h"

#include <QString>
#include <variant>

namespace quillon {

// The proxy group's stored keys read into the desktop's proxy, or why they cannot be (a
// message in the current language naming the value).
std::variant<ProxySettings, QString> ReadProfileProxy(const ProfileProxy& stored);

// The keys that store this proxy (the current value and the favourite read it so).
ProfileProxy StoredProfileProxy(const ProxySettings& proxy);

// Whether two proxies send every program the same way (fields a mode does not use aside).
bool SameEffect(const ProxySettings& a, const ProxySettings& b);

} // namespace quillon
