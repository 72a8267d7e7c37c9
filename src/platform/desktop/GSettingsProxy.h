#pragma once

#include "platform/DesktopProxy.h"

namespace quillon {

// The proxy of GNOME and every GSettings desktop (`org.gnome.system.proxy` and its children),
// through GIO on the user's session, so that running programs see a change at once.
namespace gsettings_proxy {

// Whether the schema is installed.
bool Available();
// Throws PlatformError when a key is locked or GSettings keeps nothing beyond this process.
void Write(const ProxySettings& proxy);
ProxySettings Read();

} // namespace gsettings_proxy

} // namespace quillon
