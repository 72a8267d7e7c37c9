/*
 * Reads a link's IPv6 flags from the kernel and picks out the ones that router advertisements set.
 * AwaitRouterAdvertisement polls ReadRouterFlags until the received bit shows, the flags cannot be
 * read, or the time is up.
 */
#include "platform/linux/netlink/RouterFlags.h"

#include "platform/linux/netlink/NetlinkSocket.h"

#include <netlink/route/link.h>
#include <netlink/route/link/inet6.h>

#include <QElapsedTimer>
#include <QThread>

#include <cstdint>

namespace quillon {

namespace {

// The kernel's own numbering of the link's IPv6 flags; not part of its user headers.
constexpr std::uint32_t kAdvertisementReceived = 0x20;
constexpr std::uint32_t kManaged = 0x40;
constexpr std::uint32_t kOtherConfiguration = 0x80;

} // namespace

std::optional<RouterFlags> ReadRouterFlags(NetlinkSocket& socket, int linkIndex)
{
    rtnl_link* link = nullptr;
    if (rtnl_link_get_kernel(socket.get(), linkIndex, nullptr, &link) < 0 || !link)
        return std::nullopt;
    std::uint32_t flags = 0;
    const int err = rtnl_link_inet6_get_flags(link, &flags);
    // Released before the error check, so both outcomes drop the link.
    rtnl_link_put(link);
    if (err < 0)
        return std::nullopt;
    // Flags of 0x60 give received and managed, but not otherConfiguration.
    return RouterFlags{(flags & kAdvertisementReceived) != 0, (flags & kManaged) != 0,
                       (flags & kOtherConfiguration) != 0};
}

std::optional<RouterFlags> AwaitRouterAdvertisement(NetlinkSocket& socket, int linkIndex,
                                                    int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const std::optional<RouterFlags> flags = ReadRouterFlags(socket, linkIndex);
        if (flags && flags->received)
            return flags;
        // Tested after the read, so even a limit of 0 reads once. With 120, reads fall at about 0,
        // 50, 100 and 150 ms.
        if (!flags || timer.elapsed() >= milliseconds)
            return std::nullopt;
        QThread::msleep(50);
    }
}

} // namespace quillon
