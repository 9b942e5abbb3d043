#include "transport/socket_line.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

#include "datalink/pmpp.h"
#include "datalink/pmpp_format.h"

using namespace socket_text;

void Socket_Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {

// The longest wait for a TCP connection, and for room to write a frame.
constexpr int kConnectMilliseconds = 3000;
constexpr int kWriteMilliseconds = 2000;
constexpr int kListenBacklog = 64;
constexpr int kReceiveBufferOctets = 4 << 20;

// How long a field device keeps a TCP connection on which nothing arrives.
std::chrono::seconds idle_limit() {
    if (const char* text = std::getenv(kIdleLimitVariable); text != nullptr && *text != '\0') {
        char* end = nullptr;
        const long seconds = std::strtol(text, &end, 10);
        if (end != nullptr && *end == '\0' && seconds >= 1 && seconds <= 86400) return std::chrono::seconds(seconds);
    }
    return kDefaultIdleLimit;
}

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

std::string address_text(const Address& address) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address.storage), address.length, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    return std::string(host) + ":" + service;
}

// The first address of the endpoint, IPv4 before IPv6 (as net-snmp's tools
// take "localhost"); an empty host is every local IPv4 address (for binding).
bool resolve(const Net_Endpoint& endpoint, int type, Address& address, std::string& failure) {
    const std::string service = std::to_string(endpoint.port);
    int status = EAI_NONAME;
    for (const int family : {AF_INET, AF_UNSPEC}) {
        if (endpoint.host.empty() && family != AF_INET) break;
        addrinfo hints{};
        hints.ai_family = family;
        hints.ai_socktype = type;
        hints.ai_flags = AI_NUMERICSERV | (endpoint.host.empty() ? AI_PASSIVE : 0);
        addrinfo* found = nullptr;
        status = ::getaddrinfo(endpoint.host.empty() ? nullptr : endpoint.host.c_str(), service.c_str(), &hints,
                               &found);
        if (status == 0 && found != nullptr) {
            std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
            address.length = found->ai_addrlen;
            ::freeaddrinfo(found);
            return true;
        }
    }
    failure = endpoint.host + ": " + ::gai_strerror(status);
    return false;
}

Socket_Fd new_socket(const Address& address, int type) {
    return Socket_Fd(::socket(address.storage.ss_family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// A listening stream may take its port again while old connections linger;
// a datagram socket may not: a second device on a port another process
// holds would silently lose the traffic.
Socket_Fd bound_socket(const Address& address, int type) {
    Socket_Fd fd = new_socket(address, type);
    if (!fd) return fd;
    // A listener may take its port back from connections still closing; a
    // datagram socket may not share its port, or a second field device would
    // take the first one's traffic.
    const int on = 1;
    if (type == SOCK_STREAM) ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0) fd.reset();
    return fd;
}

// A non-blocking connect, waited for at most the connect time.
Socket_Fd connected_socket(const Address& address, int type) {
    Socket_Fd fd = new_socket(address, type);
    if (!fd) return fd;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return fd;
    if (errno != EINPROGRESS) return Socket_Fd();
    pollfd wait{fd.get(), POLLOUT, 0};
    if (::poll(&wait, 1, kConnectMilliseconds) != 1) return Socket_Fd();
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return Socket_Fd();
    return fd;
}

// Writes every octet of a stream, waiting a bounded time for room.
bool write_stream(int fd, std::span<const uint8_t> octets) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteMilliseconds);
    while (!octets.empty()) {
        const ssize_t written = ::send(fd, octets.data(), octets.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            octets = octets.subspan(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{fd, POLLOUT, 0};
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
    return true;
}

// Whether the peer of a stream has closed or reset it.
bool peer_gone(int fd) {
    pollfd probe{fd, POLLRDHUP, 0};
    return ::poll(&probe, 1, 0) == 1 && (probe.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Shared by the lines: the notice for the display, taken by the receiver.
class Noticing : public Line_Port {
public:
    std::string take_notice() override {
        std::lock_guard hold(mutex_);
        std::string notice;
        notice.swap(notice_);
        return notice;
    }

protected:
    void notice(const std::string& text) {  // with mutex_ held
        if (!notice_.empty()) notice_ += '\n';
        notice_ += text;
    }
    mutable std::mutex mutex_;

private:
    std::string notice_;
};

// Room for bursts of requests, and the kernel's count of the datagrams it
// dropped for want of it (SO_RXQ_OVFL), handed with each datagram read.
void enlarge_receive_buffer(int fd) {
    const int octets = kReceiveBufferOctets;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &octets, sizeof octets) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &octets, sizeof octets);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
}

class Udp_Line final : public Noticing {
public:
    Udp_Line(Socket_Fd fd, Role role, Address peer) : fd_(std::move(fd)), role_(role), peer_(peer) {
        enlarge_receive_buffer(fd_.get());
    }

    int handle() const override {
        std::lock_guard hold(mutex_);
        return fd_.get();
    }
    Read_Outcome read(std::span<uint8_t> buffer, size_t& count) override {
        std::lock_guard hold(mutex_);
        Address from;
        from.length = sizeof from.storage;
        const std::span<uint8_t> room = buffer.subspan(count);
        iovec into{room.data(), room.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(uint32_t))];
        msghdr message{};
        message.msg_name = &from.storage;
        message.msg_namelen = from.length;
        message.msg_iov = &into;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd_.get(), &message, MSG_DONTWAIT);
        // A refused datagram (no one at the device's port) reports itself
        // here; the request it carried times out like any unanswered one.
        if (got < 0) return Read_Outcome::nothing;
        from.length = message.msg_namelen;
        for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part))
            if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SO_RXQ_OVFL) {
                uint32_t dropped = 0;
                std::memcpy(&dropped, CMSG_DATA(part), sizeof dropped);
                count_kernel_drops(dropped);
            }
        if (role_ == Role::field) peer_ = from;  // the answer goes back to the sender
        count += static_cast<size_t>(got);
        return Read_Outcome::octets;
    }
    bool write(std::span<const uint8_t> octets) override {
        std::lock_guard hold(mutex_);
        if (peer_.length == 0) return false;  // a field device answers only after a request
        const ssize_t sent = ::sendto(fd_.get(), octets.data(), octets.size(), MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&peer_.storage), peer_.length);
        return sent == static_cast<ssize_t>(octets.size());
    }
    void close() override {
        std::lock_guard hold(mutex_);
        fd_.reset();
    }
    Link_Type link() const override { return Link_Type::none; }

private:
    // Said at most once a second while the count grows (with mutex_ held).
    void count_kernel_drops(uint32_t dropped) {
        const auto now = std::chrono::steady_clock::now();
        if (dropped == reported_drops_ || now < next_drop_report_) return;
        notice(kKernelDropped + std::to_string(dropped - reported_drops_) + kKernelDroppedWhy +
               std::to_string(dropped) + kKernelDroppedSince);
        reported_drops_ = dropped;
        next_drop_report_ = now + std::chrono::seconds(1);
    }

    Socket_Fd fd_;
    Role role_;
    Address peer_;  // the central's device; the field's last requester
    uint32_t reported_drops_ = 0;
    std::chrono::steady_clock::time_point next_drop_report_{};
};

// Reads a stream: the octets, or closed (the descriptor released) when the
// peer has gone.
Read_Outcome read_stream(Socket_Fd& fd, std::span<uint8_t> buffer, size_t& count) {
    if (!fd) return Read_Outcome::nothing;
    const std::span<uint8_t> room = buffer.subspan(count);
    const ssize_t got = ::recv(fd.get(), room.data(), room.size(), MSG_DONTWAIT);
    if (got > 0) {
        count += static_cast<size_t>(got);
        return Read_Outcome::octets;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Read_Outcome::nothing;
    fd.reset();
    return Read_Outcome::closed;
}

class Tcp_Line final : public Noticing {
public:
    Tcp_Line(Socket_Fd fd, Address peer) : fd_(std::move(fd)), peer_(peer) {}

    int handle() const override {
        std::lock_guard hold(mutex_);
        return fd_.get();
    }
    Read_Outcome read(std::span<uint8_t> buffer, size_t& count) override {
        std::lock_guard hold(mutex_);
        const Read_Outcome outcome = read_stream(fd_, buffer, count);
        if (outcome == Read_Outcome::closed) notice(kClosed);
        return outcome;
    }
    // After the peer has closed, the frame goes out on a new connection;
    // false when none can be had.
    bool write(std::span<const uint8_t> octets) override {
        std::lock_guard hold(mutex_);
        if (fd_ && peer_gone(fd_.get())) {
            fd_.reset();
            notice(kClosed);
        }
        if (!fd_) {
            fd_ = connected_socket(peer_, SOCK_STREAM);
            notice((fd_ ? kConnected : kConnectFailed) + address_text(peer_));
            if (!fd_) return false;
        }
        return write_stream(fd_.get(), octets);
    }
    void close() override {
        std::lock_guard hold(mutex_);
        fd_.reset();
    }
    Link_Type link() const override { return Link_Type::pmpp; }

private:
    Socket_Fd fd_;
    Address peer_;
};

// The end of the first whole frame in a stream's octets (after its closing
// flag, junk before it included); 0 when no frame has closed yet. Flags one
// after another open the frame anew.
size_t first_frame_end(const Bytes& octets) {
    size_t at = 0;
    while (at < octets.size() && octets[at] != pmpp::kFlag) ++at;
    while (at + 1 < octets.size() && octets[at + 1] == pmpp::kFlag) ++at;
    for (size_t next = at + 1; next < octets.size(); ++next)
        if (octets[next] == pmpp::kFlag) return next + 1;
    return 0;
}

// A field device's listening TCP port: several central stations at once,
// each connection with its own octets, handed to the receiver one whole
// frame at a time, so that each connection is framed apart; the answer goes
// back on the connection of the frame handed out last. The receiver waits
// on one epoll descriptor holding the listener, the connections, a
// one-second tick (for the idle limit) and a wake-up for frames still held.
class Tcp_Listen_Line final : public Noticing {
public:
    Tcp_Listen_Line(Socket_Fd listener, std::chrono::seconds idle_limit)
        : listener_(std::move(listener)),
          epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
          tick_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
          idle_limit_(idle_limit) {
        const itimerspec every_second{{1, 0}, {1, 0}};
        ::timerfd_settime(tick_.get(), 0, &every_second, nullptr);
        for (const int fd : {listener_.get(), wake_.get(), tick_.get()}) watch(fd);
    }

    bool usable() const { return listener_ && epoll_ && wake_ && tick_; }

    int handle() const override {
        std::lock_guard hold(mutex_);
        return epoll_.get();
    }
    Read_Outcome read(std::span<uint8_t> buffer, size_t& count) override {
        std::lock_guard hold(mutex_);
        if (!epoll_) return Read_Outcome::nothing;
        take_events();
        drop_idle();
        const bool handed = hand_frame(buffer, count);
        if (holds_frames()) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
        }
        return handed ? Read_Outcome::octets : Read_Outcome::nothing;
    }
    bool write(std::span<const uint8_t> octets) override {
        std::lock_guard hold(mutex_);
        const auto it = connections_.find(current_);
        return it != connections_.end() && write_stream(it->first, octets);
    }
    void close() override {
        std::lock_guard hold(mutex_);
        connections_.clear();
        listener_.reset();
        epoll_.reset();
    }
    Link_Type link() const override { return Link_Type::pmpp; }

private:
    struct Connection {
        Socket_Fd fd;
        std::string peer;
        Bytes octets;  // received, not yet handed to the receiver
        std::chrono::steady_clock::time_point last_heard;
    };

    // More than this held from one connection without a closing flag goes to
    // the receiver as it is: its framer says the frame is too long.
    static constexpr size_t kMostHeld = 3 * PMPP::kLongestReceivedFrame;

    void watch(int fd) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event);
    }

    void take_events() {
        std::array<epoll_event, 32> events{};
        const int ready = ::epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), 0);
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<size_t>(i)].data.fd;
            if (fd == listener_.get()) {
                accept_all();
            } else if (fd == wake_.get() || fd == tick_.get()) {
                uint64_t value = 0;
                [[maybe_unused]] const ssize_t ignored = ::read(fd, &value, sizeof value);
            } else {
                receive(fd);
            }
        }
    }

    void accept_all() {
        for (;;) {
            Address from;
            from.length = sizeof from.storage;
            Socket_Fd fd(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&from.storage), &from.length,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!fd) return;
            const std::string peer = address_text(from);
            notice(kAccepted + peer);
            const int key = fd.get();
            watch(key);
            connections_[key] = Connection{std::move(fd), peer, {}, std::chrono::steady_clock::now()};
        }
    }

    void receive(int fd) {
        const auto it = connections_.find(fd);
        if (it == connections_.end()) return;
        Connection& connection = it->second;
        if (connection.octets.size() >= kMostHeld) return;  // handed on first
        std::array<uint8_t, 4096> room{};
        size_t got = 0;
        const Read_Outcome outcome = read_stream(connection.fd, room, got);
        if (outcome == Read_Outcome::closed) {
            notice(std::string(kClosed) + " (" + connection.peer + ")");
            forget(it);
            return;
        }
        connection.octets.insert(connection.octets.end(), room.begin(), room.begin() + static_cast<ptrdiff_t>(got));
        connection.last_heard = std::chrono::steady_clock::now();
    }

    void drop_idle() {
        const auto now = std::chrono::steady_clock::now();
        for (auto it = connections_.begin(); it != connections_.end();) {
            const auto next = std::next(it);
            if (now - it->second.last_heard >= idle_limit_) {
                notice(kDroppedIdle + it->second.peer + kIdleFor + std::to_string(idle_limit_.count()) + " s");
                forget(it);
            }
            it = next;
        }
    }

    void forget(std::map<int, Connection>::iterator it) {
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, it->first, nullptr);
        if (current_ == it->first) current_ = -1;
        if (owing_ == it->first) owing_ = -1;
        connections_.erase(it);
    }

    size_t handable(const Connection& connection) const {
        const size_t end = first_frame_end(connection.octets);
        return end != 0 ? end : connection.octets.size() >= kMostHeld ? connection.octets.size() : 0;
    }

    bool holds_frames() const {
        if (owing_ >= 0) return true;
        for (const auto& [fd, connection] : connections_)
            if (handable(connection) != 0) return true;
        return false;
    }

    // One frame (or the rest of one that did not fit last time), taking the
    // connections in turn.
    bool hand_frame(std::span<uint8_t> buffer, size_t& count) {
        int from = owing_;
        size_t length = owed_;
        if (from < 0) {
            auto it = connections_.upper_bound(current_);
            for (size_t looked = 0; looked < connections_.size(); ++looked, ++it) {
                if (it == connections_.end()) it = connections_.begin();
                if ((length = handable(it->second)) != 0) {
                    from = it->first;
                    break;
                }
            }
            if (from < 0) return false;
        }
        Bytes& octets = connections_.at(from).octets;
        const size_t given = std::min({length, octets.size(), buffer.size() - count});
        if (given == 0) return false;
        std::copy_n(octets.begin(), given, buffer.begin() + static_cast<ptrdiff_t>(count));
        octets.erase(octets.begin(), octets.begin() + static_cast<ptrdiff_t>(given));
        count += given;
        current_ = from;
        owed_ = length - given;
        owing_ = owed_ > 0 ? from : -1;
        return true;
    }

    Socket_Fd listener_;
    Socket_Fd epoll_;
    Socket_Fd wake_;
    Socket_Fd tick_;
    std::chrono::seconds idle_limit_;
    std::map<int, Connection> connections_;  // by descriptor
    int current_ = -1;                        // whose frame the receiver has
    int owing_ = -1;                          // whose frame is handed out in part
    size_t owed_ = 0;
};

}  // namespace

std::unique_ptr<Line_Port> open_socket_line(const Net_Endpoint& endpoint, Role role, std::string& failure) {
    const bool listens = endpoint.kind == Net_Kind::udp ? role == Role::field : endpoint.kind == Net_Kind::tcp_listen;
    if (!listens && endpoint.host.empty()) {
        failure = "no host to reach";
        return nullptr;
    }
    const int type = endpoint.kind == Net_Kind::udp ? SOCK_DGRAM : SOCK_STREAM;
    Address address;
    if (!resolve(endpoint, type, address, failure)) return nullptr;
    switch (endpoint.kind) {
        case Net_Kind::udp: {
            Socket_Fd fd = listens ? bound_socket(address, type) : new_socket(address, type);
            // The central station's socket takes datagrams from its device only.
            if (fd && !listens &&
                ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0)
                fd.reset();
            if (!fd) break;
            return std::make_unique<Udp_Line>(std::move(fd), role, listens ? Address{} : address);
        }
        case Net_Kind::tcp: {
            Socket_Fd fd = connected_socket(address, type);
            if (!fd) break;
            return std::make_unique<Tcp_Line>(std::move(fd), address);
        }
        case Net_Kind::tcp_listen: {
            Socket_Fd fd = bound_socket(address, type);
            if (!fd || ::listen(fd.get(), kListenBacklog) != 0) break;
            auto line = std::make_unique<Tcp_Listen_Line>(std::move(fd), idle_limit());
            if (!line->usable()) break;
            return line;
        }
    }
    const int error = errno;
    if (listens && error == EADDRINUSE)
        failure = std::string(kPortInUse1) + address_text(address) + kPortInUse2;
    else
        failure = std::string(listens ? kListenFailed : kConnectFailed) + address_text(address) + ": " +
                  std::strerror(error);
    return nullptr;
}
