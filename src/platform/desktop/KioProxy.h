#pragma once

#include "platform/DesktopProxy.h"

namespace quillon {

// The proxy of KDE Plasma: the section `[Proxy Settings]` of the user's `kioslaverc`, then the
// notification on the session bus that makes running KIO programs read it again.
namespace kio_proxy {

// The user's kioslaverc (under XDG_CONFIG_HOME, else ~/.config).
QString ConfigPath();
// Whether this session is KDE's or the user has a kioslaverc already.
bool Available();
// Replaces the proxy keys (other sections and keys stay) in one replacement of the file.
// Throws PlatformError when the file cannot be read or replaced.
void Write(const ProxySettings& proxy);
ProxySettings Read();

} // namespace kio_proxy

} // namespace quillon
