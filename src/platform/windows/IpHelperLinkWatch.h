#pragma once

#include "platform/LinkWatch.h"

#include <QObject>

#include <vector>

namespace quillon {

// The IP helper's change notifications for IPv4 interfaces, unicast addresses and routes. They
// arrive on a thread of the system's; each is passed to the thread that made the watch.
class IpHelperLinkWatch : public LinkWatch {
public:
    // Throws PlatformError when a notification cannot be registered.
    explicit IpHelperLinkWatch(LinksChanged changed);
    ~IpHelperLinkWatch() override;
    IpHelperLinkWatch(const IpHelperLinkWatch&) = delete;
    IpHelperLinkWatch& operator=(const IpHelperLinkWatch&) = delete;

    // From the system's thread: calls `changed` on the watch's own.
    void Post();

private:
    LinksChanged changed_;
    QObject receiver_; // on the watch's thread; calls queued to it end with it
    std::vector<void*> registrations_; // the notification handles
};

} // namespace quillon
