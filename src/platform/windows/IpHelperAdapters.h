#pragma once

#include <QString>

// In this order: the IP helper's table functions are declared only after ws2ipdef.h.
#include <winsock2.h>
#include <ws2ipdef.h>

#include <iphlpapi.h>

#include <vector>

namespace quillon {

// The IP helper's adapters (GetAdaptersAddresses) as they are now, read with the given flags;
// empty when they cannot be read.
class IpHelperAdapterList {
public:
    explicit IpHelperAdapterList(ULONG flags);
    // The adapter whose AdapterName is this setting identifier; nullptr when there is none.
    const IP_ADAPTER_ADDRESSES* find(const QString& settingId) const;

private:
    std::vector<unsigned char> buffer_;
};

// The connection name (FriendlyName) that the IP helper reports for the adapter whose
// AdapterName is this setting identifier; "" when there is no such adapter.
QString IpHelperConnectionName(const QString& settingId);

} // namespace quillon
