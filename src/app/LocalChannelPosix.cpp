/*
 * Carries bytes between two processes of one user over a non-blocking AF_UNIX stream socket. A
 * connecting channel is driven by blocking calls: Write, then WaitForData and ReadAll. An accepted
 * channel is watched by a socket notifier instead, which fills the same buffer and emits
 * readyRead. Receive does the reading for both, and Close gives up the descriptor and emits
 * disconnected. The server binds a fresh socket file, then turns waiting connections of the same
 * user into child channels.
 */
#include "app/LocalChannel.h"

#include <QFile>
#include <QSocketNotifier>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace quillon {

namespace {

// The address of a socket file. A path longer than an AF_UNIX address holds (a deep runtime
// folder) is reached through the folder's descriptor, /proc/self/fd/N/name, as long as the
// address lives.
class SocketAddress {
public:
    explicit SocketAddress(const QString& path)
    {
        QByteArray file = QFile::encodeName(path);
        // sun_path holds 108 bytes on Linux, one of them for the terminating zero: a path of 107
        // bytes fits directly, one of 108 takes the detour.
        if (size_t(file.size()) >= sizeof(address_.sun_path)) {
            const qsizetype slash = file.lastIndexOf('/');
            folder_.reset(::open(file.left(std::max<qsizetype>(slash, 1)).constData(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folder_.get() < 0)
                return;
            // For a file called name in a folder opened as descriptor 7 this gives
            // /proc/self/fd/7/name; mid keeps the slash.
            file = "/proc/self/fd/" + QByteArray::number(folder_.get()) + file.mid(slash);
        }
        if (file.isEmpty() || size_t(file.size()) >= sizeof(address_.sun_path))
            return;
        address_.sun_family = AF_UNIX;
        // Copies no terminating zero; the zero-initialised address_ supplies it.
        std::memcpy(address_.sun_path, file.constData(), size_t(file.size()));
        valid_ = true;
    }
    bool valid() const { return valid_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof(address_); }

private:
    sockaddr_un address_{};
    // Must stay open until connect or bind has used the address, since the path may lead through
    // it.
    FileDescriptor folder_;
    bool valid_ = false;
};

// Only this user's own processes may take part: the socket lives in a private folder, and the
// kernel's word on who is at the other end is checked as well.
bool PeerIsThisUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

// Whether the descriptor became ready for `events` within the time (-1: no bound).
bool WaitFor(int descriptor, short events, int timeoutMs)
{
    pollfd entry{descriptor, events, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

LocalChannel::LocalChannel(int descriptor) : descriptor_(descriptor)
{
}

LocalChannel::~LocalChannel() = default;

std::unique_ptr<LocalChannel> LocalChannel::ConnectTo(const QString& path, int)
{
    const SocketAddress address(path);
    if (!address.valid())
        return nullptr;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return nullptr;
    std::unique_ptr<LocalChannel> channel(new LocalChannel(descriptor));
    // A local connect completes at once or fails (nobody listens, or the queue is full).
    if (::connect(descriptor, address.get(), address.size()) != 0 || !PeerIsThisUser(descriptor))
        return nullptr;
    return channel;
}

bool LocalChannel::IsOpen() const
{
    return descriptor_.get() >= 0;
}

QByteArray LocalChannel::ReadAll()
{
    return std::exchange(received_, QByteArray());
}

void LocalChannel::Write(const QByteArray& data)
{
    qsizetype sent = 0;
    // Partial sends are resumed: if 6 of 10 bytes are taken, the next send starts at offset 6 with
    // 4 left. A full socket buffer (EAGAIN) is waited out without a time limit. MSG_NOSIGNAL turns
    // a vanished receiver into an error; otherwise SIGPIPE would end the process.
    while (IsOpen() && sent < data.size()) {
        const ssize_t written =
            ::send(descriptor_.get(), data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (written > 0)
            sent += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else if (written < 0 && errno == EAGAIN)
            WaitFor(descriptor_.get(), POLLOUT, -1);
        else
            Close();
    }
}

bool LocalChannel::WaitForData(int timeoutMs)
{
    if (!received_.isEmpty())
        return true;
    if (!IsOpen() || !WaitFor(descriptor_.get(), POLLIN, timeoutMs))
        return false;
    // The last bytes and the hang-up can arrive together: the channel closes, but the bytes stay
    // in received_ and the result is still true.
    if (!Receive())
        Close();
    return !received_.isEmpty();
}

void LocalChannel::Close()
{
    if (!IsOpen())
        return;
    // Possibly from the notifier's own signal: it goes once that has returned.
    if (notifier_) {
        // Disabled before the descriptor goes, so that it does not watch a closed or reused
        // number.
        notifier_->setEnabled(false);
        std::exchange(notifier_, nullptr)->deleteLater();
    }
    // IsOpen turns false before the signal, so a slot that calls Close again returns at once.
    descriptor_.reset();
    emit disconnected();
}

bool LocalChannel::Receive()
{
    char buffer[4096];
    // Reads until the socket is empty. EAGAIN is the one ending that means the channel is still
    // open; a count of 0 (the other end closed) or another error gives false.
    for (;;) {
        const ssize_t count = ::recv(descriptor_.get(), buffer, sizeof(buffer), 0);
        if (count > 0)
            received_.append(buffer, count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            return count < 0 && errno == EAGAIN;
    }
}

void LocalChannel::WatchFromEventLoop()
{
    notifier_ = new QSocketNotifier(descriptor_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalChannel::ReceiveArrived);
}

void LocalChannel::ReceiveArrived()
{
    const qsizetype before = received_.size();
    const bool open = Receive();
    // Announced before the close, so a receiver gets the last bytes ahead of disconnected. The
    // object is still used after the signal, so a slot must not delete it directly.
    if (received_.size() > before)
        emit readyRead();
    if (!open)
        Close();
}

LocalChannelServer::LocalChannelServer() = default;

LocalChannelServer::~LocalChannelServer()
{
    // descriptor_ is set only by a successful Listen, so a server that never listened removes no
    // file.
    if (descriptor_.get() >= 0)
        ::unlink(QFile::encodeName(path_).constData());
}

bool LocalChannelServer::Listen(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const SocketAddress address(path);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int descriptor = socket.get();
    ::unlink(file.constData());
    // bind fails where a file exists, hence the unlink first. The permissions are narrowed before
    // listen, as nobody can connect until then.
    if (!address.valid() || descriptor < 0 || ::bind(descriptor, address.get(), address.size()) != 0
        || ::chmod(file.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, 16) != 0) {
        qWarning("Quillon: cannot listen on %s (%s); a second start will not reach this one",
                 qPrintable(path), std::strerror(errno));
        return false;
    }
    socket.release();
    descriptor_.reset(descriptor);
    path_ = path;
    notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalChannelServer::AcceptWaiting);
    return true;
}

void LocalChannelServer::AcceptWaiting()
{
    // One activation may stand for several waiting connections, so this accepts until accept4 has
    // no more to give.
    for (;;) {
        const int accepted = ::accept4(descriptor_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (accepted < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!PeerIsThisUser(accepted)) {
            ::close(accepted);
            continue;
        }
        auto* channel = new LocalChannel(accepted);
        channel->setParent(this);
        // The notifier fires only from the event loop, so a slot connected to the channel during
        // newChannel misses no data.
        channel->WatchFromEventLoop();
        emit newChannel(channel);
    }
}

} // namespace quillon
