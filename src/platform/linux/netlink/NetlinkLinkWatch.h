#pragma once

#include "files/FileDescriptor.h"
#include "platform/LinkWatch.h"

#include <memory>

class QSocketNotifier;

namespace quillon {

// The kernel's own word on links, addresses and routes of IPv4 and IPv6: a routing socket of
// its own, subscribed to those groups and read from the event loop when it has something.
class NetlinkLinkWatch : public LinkWatch {
public:
    // Throws PlatformError when the socket cannot be opened or subscribed.
    explicit NetlinkLinkWatch(LinksChanged changed);
    ~NetlinkLinkWatch() override;

private:
    void ReadPending();

    LinksChanged changed_;
    FileDescriptor socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quillon
