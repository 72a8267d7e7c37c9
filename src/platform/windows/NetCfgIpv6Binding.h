#pragma once

#include <windows.h>

namespace quillon {

// Binds IPv6 (the component ms_tcpip6) to the adapter with this instance GUID or unbinds it, as
// ticking or unticking "Internet Protocol Version 6" in the adapter's properties does, through
// the network configuration (INetCfg) under its write lock. S_OK when done, NETCFG_S_REBOOT
// when a restart completes it; the failing call's HRESULT otherwise (S_FALSE: another program
// held the lock for longer than we wait). COM must be initialized on the calling thread.
HRESULT SetIpv6Binding(const GUID& adapter, bool bound);

} // namespace quillon
