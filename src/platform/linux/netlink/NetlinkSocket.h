#pragma once

struct nl_sock;
struct nl_msg;

namespace quillon {

// One rtnetlink socket, opened for one operation and closed with it.
class NetlinkSocket {
public:
    // Throws PlatformError when the kernel's routing socket cannot be opened.
    NetlinkSocket();
    ~NetlinkSocket();
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;

    nl_sock* get() const { return socket_; }

    // Sends a request built by libnl (and frees it) and waits for the kernel's answer.
    // Returns 0 or the kernel's errno value: libnl folds several of them into one code, and the
    // callers need EPERM, ENODEV, ENETUNREACH and friends apart.
    int request(nl_msg* message);

private:
    nl_sock* socket_;
};

} // namespace quillon
