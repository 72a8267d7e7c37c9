#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace quillon {

// Called on the thread that made the watch, once per event it saw; a burst of events (a DHCP
// lease brings an address, a route and a link change) calls it many times, so callers debounce.
using LinksChanged = std::function<void()>;

// Watches the machine's network links for changes that anyone may have made, this program or
// another: addresses, routes, link state, or the service that manages a link. It says only that
// something may have changed; what did is for the current-value readers to tell. Watching ends
// when the watch is destroyed.
class LinkWatch {
public:
    virtual ~LinkWatch() = default;
};

// Several watches as one, for a backend that stacks services (NetworkManager over netlink).
class LinkWatches : public LinkWatch {
public:
    void add(std::unique_ptr<LinkWatch> watch)
    {
        if (watch)
            watches_.push_back(std::move(watch));
    }

private:
    std::vector<std::unique_ptr<LinkWatch>> watches_;
};

} // namespace quillon
