/*
 * Opens a NETLINK_ROUTE socket for the life of the object and turns one libnl message into one
 * errno value. request() sends it, then receives until OnError or OnAck marks the local Answer as
 * received. Success arrives as an ACK, which leaves the error at 0.
 */
#include "platform/linux/netlink/NetlinkSocket.h"

#include "platform/PlatformError.h"

#include <netlink/errno.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>

#include <cerrno>
#include <memory>
#include <string>

namespace quillon {

namespace {

struct Answer {
    bool received = false;
    int error = 0;
};

int OnError(sockaddr_nl*, nlmsgerr* err, void* arg)
{
    auto* answer = static_cast<Answer*>(arg);
    answer->received = true;
    // The kernel sends errno values negated: -1 for EPERM becomes 1.
    answer->error = -err->error;
    return NL_STOP;
}

int OnAck(nl_msg*, void* arg)
{
    static_cast<Answer*>(arg)->received = true;
    return NL_STOP;
}

struct CallbackDeleter {
    void operator()(nl_cb* cb) const { nl_cb_put(cb); }
};

} // namespace

NetlinkSocket::NetlinkSocket() : socket_(nl_socket_alloc())
{
    if (!socket_)
        throw PlatformError("Unable to open a netlink socket: out of memory");
    if (const int err = nl_connect(socket_, NETLINK_ROUTE); err < 0) {
        // The destructor does not run when the constructor throws.
        nl_socket_free(socket_);
        throw PlatformError(std::string("Unable to open a netlink socket: ") + nl_geterror(err));
    }
}

NetlinkSocket::~NetlinkSocket()
{
    nl_socket_free(socket_);
}

int NetlinkSocket::request(nl_msg* message)
{
    const int sent = nl_send_auto(socket_, message);
    nlmsg_free(message);
    if (sent < 0)
        return EIO;

    // A clone keeps the pointer to the local Answer out of the socket's own callback set.
    std::unique_ptr<nl_cb, CallbackDeleter> cb(nl_cb_clone(nl_socket_get_cb(socket_)));
    if (!cb)
        return ENOMEM;
    Answer answer;
    nl_cb_err(cb.get(), NL_CB_CUSTOM, OnError, &answer);
    nl_cb_set(cb.get(), NL_CB_ACK, NL_CB_CUSTOM, OnAck, &answer);
    while (!answer.received) {
        const int got = nl_recvmsgs(socket_, cb.get());
        // Stopping in OnError also makes nl_recvmsgs return a negative code, so that is a failure
        // only without an answer.
        if (got < 0 && !answer.received)
            return EIO;
    }
    return answer.error;
}

} // namespace quillon
