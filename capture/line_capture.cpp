/*
 * Every public call takes mutex_ and passes the octets to write. write opens the line's interface
 * on its first frame and wraps datagrams in IPv4/UDP headers. Received stream octets go through
 * received_ first, so a frame split across reads is written once, whole. use_line and the
 * destructor flush any half frame to the old interface before it is forgotten. A Capture_Exception
 * is kept in failure_, and every later write is skipped.
 */
#include "capture/line_capture.h"

#include <chrono>

#include "capture/ipv4_udp.h"

Line_Capture::~Line_Capture() {
    std::lock_guard hold(mutex_);
    write_rest();
}

void Line_Capture::use_line(Line_Kind kind, const std::string& name, bool station_is_agent) {
    std::lock_guard hold(mutex_);
    write_rest();
    kind_ = kind;
    name_ = name;
    station_is_agent_ = station_is_agent;
    interface_.reset();
}

std::optional<std::string> Line_Capture::failure() const {
    std::lock_guard hold(mutex_);
    return failure_;
}

void Line_Capture::record(pcapng::Direction direction, std::span<const uint8_t> octets) {
    std::lock_guard hold(mutex_);
    // Datagrams are whole messages, and sent octets are whole frames, so only received stream
    // octets need cutting.
    if (kind_ == Line_Kind::datagrams || direction == pcapng::Direction::outbound) {
        write(direction, octets);
        return;
    }
    for (const Bytes& piece : received_.add(octets)) write(direction, piece);
}

void Line_Capture::write_rest() {
    const Bytes rest = received_.take_rest();
    if (!rest.empty()) write(pcapng::Direction::inbound, rest);
}

void Line_Capture::write(pcapng::Direction direction, std::span<const uint8_t> octets) {
    if (failure_) return;
    try {
        const bool datagrams = kind_ == Line_Kind::datagrams;
        if (!interface_)
            interface_ = file_->add_interface(datagrams ? pcapng::Link_Type::raw_ip : pcapng::Link_Type::user0, name_);
        const auto now = std::chrono::system_clock::now();
        if (!datagrams) {
            file_->write_packet(*interface_, direction, now, octets);
            return;
        }
        // The packet is the agent's when the station is the agent and sends, or is the manager and
        // receives. For example, a manager's inbound datagram goes from port 161 to port 49152.
        const bool from_agent = station_is_agent_ == (direction == pcapng::Direction::outbound);
        Udp_Ends ends;
        ends.source_port = from_agent ? kAgentPort : kManagerPort;
        ends.destination_port = from_agent ? kManagerPort : kAgentPort;
        file_->write_packet(*interface_, direction, now, ipv4_udp_packet(ends, octets));
    } catch (const Capture_Exception& failure) {
        failure_ = failure.message();
    }
}
