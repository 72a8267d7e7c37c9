/*
 * Finds out whether a gateway, a DNS server or a TCP port answers within a time limit. For a
 * gateway it sends an empty datagram, which makes the kernel resolve the hardware address, and
 * then polls the neighbour table until an entry appears; IPv4 also accepts an echo reply. DNS
 * servers get a real query and the reply is matched by its ID, while TCP hosts are tried address
 * by address. Failures are reported as false, and the calls block their thread while they wait.
 */
#include "platform/linux/LinuxNetworkProbe.h"

#include "files/FileDescriptor.h"
#include "platform/PlatformError.h"
#include "platform/linux/netlink/NetlinkSocket.h"
#include "platform/linux/netlink/NetlinkState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace quillon {

namespace {

// The pause between two looks at the neighbour table. It is not shortened near the end, so a probe
// can run over its limit by about this much.
constexpr int kPollMs = 50;
// Where the datagram that makes the kernel resolve the gateway goes (discard).
constexpr quint16 kDiscardPort = 9;
constexpr quint16 kDnsPort = 53;
// The neighbour table's flag of a complete entry.
constexpr unsigned kCompleteEntry = 0x2;

// Takes numeric addresses only: inet_pton looks up no names and returns 1 just for valid text.
std::optional<sockaddr_in> Ipv4Endpoint(const QString& address, quint16 port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    if (inet_pton(AF_INET, address.toLatin1().constData(), &endpoint.sin_addr) != 1)
        return std::nullopt;
    return endpoint;
}

// Never negative, because poll() takes a negative timeout as "wait forever". With a limit of 1000
// and 1040 ms gone it gives 0.
int MsLeft(const QElapsedTimer& clock, int timeoutMs)
{
    return std::max(0, timeoutMs - static_cast<int>(clock.elapsed()));
}

// On the link given by its index: a link-local address is one only there.
std::optional<sockaddr_in6> Ipv6Endpoint(const QString& address, quint16 port,
                                         unsigned linkIndex = 0)
{
    sockaddr_in6 endpoint{};
    endpoint.sin6_family = AF_INET6;
    endpoint.sin6_port = htons(port);
    endpoint.sin6_scope_id = linkIndex;
    if (inet_pton(AF_INET6, address.toLatin1().constData(), &endpoint.sin6_addr) != 1)
        return std::nullopt;
    return endpoint;
}

// On a UDP socket this sends nothing: it fixes the peer, so that send() needs no address and
// recv() sees only that peer's datagrams and errors. The template passes the right length for
// either address family.
template<typename Endpoint> bool ConnectTo(int socket, const Endpoint& endpoint)
{
    return ::connect(socket, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0;
}

// Whether the kernel's IPv6 neighbour table holds the address's hardware address on the link.
bool Ipv6NeighbourResolved(NetlinkSocket& socket, const sockaddr_in6& neighbour)
{
    const std::vector<NeighbourRecord> neighbours = ReadNeighbours(socket);
    return std::any_of(neighbours.begin(), neighbours.end(), [&](const NeighbourRecord& entry) {
        // Parsed back to bytes, since one IPv6 address can be spelled in several ways.
        const auto address = Ipv6Endpoint(entry.address, 0);
        return static_cast<unsigned>(entry.linkIndex) == neighbour.sin6_scope_id && address
            && std::equal(std::begin(address->sin6_addr.s6_addr),
                          std::end(address->sin6_addr.s6_addr),
                          std::begin(neighbour.sin6_addr.s6_addr));
    });
}

// A datagram its way makes the kernel solicit the neighbour; its answer fills the table.
bool Ipv6GatewayAnswers(const QString& linkName, const QString& gateway, int timeoutMs)
{
    const unsigned linkIndex = ::if_nametoindex(linkName.toLocal8Bit().constData());
    const auto target = Ipv6Endpoint(gateway, kDiscardPort, linkIndex);
    FileDescriptor datagram(::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // if_nametoindex gives 0 for a name that no link has.
    if (linkIndex == 0 || !target || datagram.get() < 0)
        return false;
    // The result of the send does not matter, as the neighbour table decides.
    if (ConnectTo(datagram.get(), *target))
        ::send(datagram.get(), "", 0, 0);
    try {
        NetlinkSocket socket;
        QElapsedTimer clock;
        clock.start();
        // The table is read at least once, even with a timeout of 0, so an entry that is already
        // there is found without waiting.
        do {
            if (Ipv6NeighbourResolved(socket, *target))
                return true;
            ::usleep(kPollMs * 1000);
        } while (MsLeft(clock, timeoutMs) > 0);
        // One last look, for an entry that came during the final pause.
        return Ipv6NeighbourResolved(socket, *target);
    } catch (const PlatformError&) {
        return false;
    }
}

// Whether the kernel's neighbour table holds a resolved entry of the address on the link.
bool NeighbourResolved(const QString& address, const QString& linkName)
{
    QFile table(QStringLiteral("/proc/net/arp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        // The columns are padded with spaces, which simplified() reduces to one each. Field 0 is
        // the IP address, 2 the flags and 5 the device.
        const QStringList fields =
            QString::fromLatin1(table.readLine()).simplified().split(QLatin1Char(' '));
        if (fields.size() < 6 || fields[0] != address || fields[5] != linkName)
            continue;
        bool number = false;
        // Base 16 accepts the "0x" prefix: "0x2" counts as resolved, while "0x0" is an entry still
        // without an answer.
        const unsigned flags = fields[2].toUInt(&number, 16);
        return number && (flags & kCompleteEntry) != 0;
    }
    return false;
}

// An echo request sent on an unprivileged ICMP socket, which is returned; -1 where they are not
// allowed (the kernel's ping_group_range).
int SendEcho(const sockaddr_in& gateway)
{
    FileDescriptor echo(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP));
    icmphdr request{};
    request.type = ICMP_ECHO;
    // The identifier and checksum stay zero here, because the kernel fills them in on this kind of
    // socket.
    request.un.echo.sequence = htons(1);
    if (echo.get() < 0 || !ConnectTo(echo.get(), gateway)
        || ::send(echo.get(), &request, sizeof request, 0) < 0)
        return -1;
    // Released so that the destructor does not close it; the caller now owns the descriptor.
    const int sent = echo.get();
    echo.release();
    return sent;
}

bool EchoAnswered(const FileDescriptor& echo)
{
    if (echo.get() < 0)
        return false;
    // The socket does not block, so with no reply waiting recv() returns -1 and the caller polls
    // again.
    icmphdr reply{};
    return ::recv(echo.get(), &reply, sizeof reply, 0) >= static_cast<ssize_t>(sizeof reply)
        && reply.type == ICMP_ECHOREPLY;
}

QByteArray RootNameServerQuery(quint16 id)
{
    QByteArray query;
    // High byte first, as DNS wants it: 0x1234 is sent as 0x12, 0x34.
    query.append(static_cast<char>(id >> 8)).append(static_cast<char>(id & 0xff));
    // Recursion desired; one question: the root's name servers, class IN.
    query.append("\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
    // The lengths are given because the text holds zero bytes, at which a plain C string would
    // end.
    query.append("\x00\x00\x02\x00\x01", 5);
    return query;
}

} // namespace

bool LinuxNetworkProbe::GatewayAnswers(const QString& settingId, const QString& gateway,
                                       int timeoutMs)
{
    // The setting ID must be the link's name in braces; the first and last characters are dropped
    // without a check.
    const QString linkName = settingId.mid(1, settingId.size() - 2);
    if (gateway.contains(QLatin1Char(':')))
        return Ipv6GatewayAnswers(linkName, gateway, timeoutMs);
    const auto target = Ipv4Endpoint(gateway, kDiscardPort);
    if (!target)
        return false;
    FileDescriptor datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (datagram.get() < 0)
        return false;
    const QByteArray name = linkName.toLocal8Bit();
    // Without the right to bind to the link, the route through it decides.
    ::setsockopt(datagram.get(), SOL_SOCKET, SO_BINDTODEVICE, name.constData(),
                 static_cast<socklen_t>(name.size()));
    if (ConnectTo(datagram.get(), *target))
        ::send(datagram.get(), "", 0, 0);
    // Holds -1 when no echo could be sent; EchoAnswered() is then false each time and the
    // neighbour table alone decides.
    const FileDescriptor echo(SendEcho(*target));
    QElapsedTimer clock;
    clock.start();
    do {
        // Either sign is enough: a gateway that ignores pings still has to answer ARP.
        if (NeighbourResolved(gateway, linkName) || EchoAnswered(echo))
            return true;
        ::usleep(kPollMs * 1000);
    } while (MsLeft(clock, timeoutMs) > 0);
    return NeighbourResolved(gateway, linkName);
}

bool LinuxNetworkProbe::DnsServerAnswers(const QString& server, int timeoutMs)
{
    // No text is valid in both families, so at most one target is set; with neither, the probe
    // ends as not connected.
    const auto target = Ipv4Endpoint(server, kDnsPort);
    const auto target6 = Ipv6Endpoint(server, kDnsPort);
    FileDescriptor datagram(::socket(target6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const bool connected = datagram.get() >= 0
        && (target ? ConnectTo(datagram.get(), *target)
                   : target6 && ConnectTo(datagram.get(), *target6));
    if (!connected)
        return false;
    const auto id = static_cast<quint16>(QRandomGenerator::global()->bounded(0x10000));
    const QByteArray query = RootNameServerQuery(id);
    QElapsedTimer clock;
    clock.start();
    // Sent twice: a datagram may be lost.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::send(datagram.get(), query.constData(), static_cast<size_t>(query.size()), 0) < 0)
            return false;
        // Both attempts share one clock. With a limit of 1000 ms the first waits until 500 and the
        // second until 1000. They also share the ID, so a late reply to the first query still
        // counts.
        const int attemptEnd = attempt == 0 ? timeoutMs / 2 : timeoutMs;
        while (MsLeft(clock, attemptEnd) > 0) {
            pollfd waiting{datagram.get(), POLLIN, 0};
            if (::poll(&waiting, 1, MsLeft(clock, attemptEnd)) <= 0)
                break;
            unsigned char answer[512];
            const ssize_t size = ::recv(datagram.get(), answer, sizeof answer, 0);
            // Nothing listens there (the port is unreachable).
            if (size < 0)
                return false;
            // Needs a full 12-byte header, our ID and the response bit. The result code is not
            // looked at, so a server that refuses the query has answered too. Other datagrams are
            // skipped and the wait goes on.
            const bool ours = size >= 12 && answer[0] == (id >> 8) && answer[1] == (id & 0xff)
                && (answer[2] & 0x80) != 0;
            if (ours)
                return true;
        }
    }
    return false;
}

bool LinuxNetworkProbe::AcceptsTcp(const QString& host, quint16 port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                      &found)
        != 0)
        return false;
    // Started after the name lookup, so the limit covers the connection attempts only.
    QElapsedTimer clock;
    clock.start();
    bool accepted = false;
    // The addresses share the time limit: one that refuses leaves the rest of it to the next, one
    // that stays silent can use it up.
    for (const addrinfo* address = found; address && !accepted && MsLeft(clock, timeoutMs) > 0;
         address = address->ai_next) {
        FileDescriptor stream(
            ::socket(address->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (stream.get() < 0)
            continue;
        // A socket that does not block normally reports EINPROGRESS here, which means the attempt
        // is under way.
        if (::connect(stream.get(), address->ai_addr, address->ai_addrlen) != 0
            && errno != EINPROGRESS)
            continue;
        pollfd connecting{stream.get(), POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // A failed attempt also ends the poll, so SO_ERROR has to tell whether the connection was
        // made.
        accepted = ::poll(&connecting, 1, MsLeft(clock, timeoutMs)) == 1
            && ::getsockopt(stream.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::freeaddrinfo(found);
    return accepted;
}

} // namespace quillon
