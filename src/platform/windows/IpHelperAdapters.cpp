/*
 * Finds an adapter's display name by fetching the system's adapter list into a buffer and walking
 * it. Failure of the query and an unknown adapter both give an empty text.
 */
#include "platform/windows/IpHelperAdapters.h"

#include <winsock2.h>

#include <iphlpapi.h>

#include <vector>

namespace quillon {

QString IpHelperConnectionName(const QString& settingId)
{
    constexpr ULONG kFlags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST
        | GAA_FLAG_SKIP_DNS_SERVER;
    // The size asked for can grow between two calls when an adapter comes: try a few times.
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    // Starts as an overflow so that the loop runs at least once.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        // After an overflow, size holds what the system asked for, so the next attempt uses that.
        buffer.resize(size);
        result =
            GetAdaptersAddresses(AF_UNSPEC, kFlags, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        return {};
    // The entries and their texts lie inside buffer, which must outlive the walk; the returned
    // name is a copy.
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
         adapter = adapter->Next) {
        if (adapter->AdapterName
            && QString::fromLocal8Bit(adapter->AdapterName).compare(settingId, Qt::CaseInsensitive)
                == 0)
            return adapter->FriendlyName ? QString::fromWCharArray(adapter->FriendlyName)
                                         : QString();
    }
    return {};
}

} // namespace quillon
