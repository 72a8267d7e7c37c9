#pragma once

#include "platform/DesktopProxy.h"

namespace quillon {

// The servers of a manual proxy in Windows' form, which the profile stores too: "host:port"
// when one serves every protocol, else "http=host:port;https=…;ftp=…;socks=…" without the
// protocols that have none.
QString ProxyServerList(const ProxySettings& proxy);

} // namespace quillon
