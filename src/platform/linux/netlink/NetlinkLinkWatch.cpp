#include "platform/linux/netlink/NetlinkLinkWatch.h"

#include "platform/PlatformError.h"

#include <QSocketNotifier>
#include <QString>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace quillon {

namespace {

[[noreturn]] void Fail(const char* step)
{
    throw PlatformError(QStringLiteral("Cannot watch the network links (%1: %2)")
                            .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)))
                            .toStdString());
}

} // namespace

NetlinkLinkWatch::NetlinkLinkWatch(LinksChanged changed) : changed_(std::move(changed))
{
    socket_.reset(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
    if (socket_.get() < 0)
        Fail("socket");
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // IPv6 too: a profile's IPv6 is part of what the tray matches.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR
        | RTMGRP_IPV6_ROUTE;
    if (::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Fail("bind");
    notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { ReadPending(); });
}

NetlinkLinkWatch::~NetlinkLinkWatch() = default;

void NetlinkLinkWatch::ReadPending()
{
    // The messages themselves are not needed: the readers ask the kernel afresh. An overrun
    // (ENOBUFS) lost some of them, which is a change all the same.
    std::array<char, 16384> buffer;
    bool sawSomething = false;
    for (;;) {
        const ssize_t got = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got > 0 || (got < 0 && errno == ENOBUFS)) {
            sawSomething = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    if (sawSomething)
        changed_();
}

} // namespace quillon
