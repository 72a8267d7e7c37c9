/*
 * Takes a snapshot of the system's adapters into one buffer and looks an adapter up by its
 * identifier.
 */
#include "platform/windows/IpHelperAdapters.h"

namespace quillon {

IpHelperAdapterList::IpHelperAdapterList(ULONG flags)
{
    // The size asked for can grow between two calls when an adapter comes: try a few times.
    ULONG size = 16 * 1024;
    // Starts as an overflow so that the loop runs at least once.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // On an overflow GetAdaptersAddresses writes the size it needs into size, and the next round
    // allocates that much.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer_.resize(size);
        result =
            GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer_.data()), &size);
    }
    // An empty buffer marks the failure, and find answers nullptr for it.
    if (result != NO_ERROR)
        buffer_.clear();
}

const IP_ADAPTER_ADDRESSES* IpHelperAdapterList::find(const QString& settingId) const
{
    if (buffer_.empty())
        return nullptr;
    // The entries are linked inside buffer_, so a pointer returned from here is valid only as long
    // as the list lives.
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer_.data()); adapter;
         adapter = adapter->Next) {
        if (adapter->AdapterName
            && QString::fromLocal8Bit(adapter->AdapterName).compare(settingId, Qt::CaseInsensitive)
                == 0)
            return adapter;
    }
    return nullptr;
}

QString IpHelperConnectionName(const QString& settingId)
{
    // The name is all that is needed, so the address and DNS lists are left out of the snapshot.
    constexpr ULONG kFlags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST
        | GAA_FLAG_SKIP_DNS_SERVER;
    const IpHelperAdapterList adapters(kFlags);
    const IP_ADAPTER_ADDRESSES* adapter = adapters.find(settingId);
    // The name is copied into a QString before the list, and the memory the name lies in, goes
    // away.
    return adapter && adapter->FriendlyName ? QString::fromWCharArray(adapter->FriendlyName)
                                            : QString();
}

} // namespace quillon
