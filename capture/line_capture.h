// What the lines carry, written to a pcapng file as it goes: every frame sent
// and received with its time and direction, as the octets were on the line.
// Frames of a serial or TCP line (PMPP or PPP) go on an interface of the
// user link type that the station's Wireshark dissector reads; datagrams of a
// UDP line go on a raw IPv4 interface as the SNMP packets they are, the
// agent's side on port 161 where Wireshark looks for SNMP (the line's own
// endpoint names the interface). The line's threads call in at once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "capture/pcapng_file.h"
#include "capture/stream_frames.h"

enum class Line_Kind : uint8_t {
    frames = 1,     // a serial line or a TCP stream: PMPP or PPP frames
    datagrams = 2,  // UDP: each datagram one SNMP message
};

class Line_Capture {
public:
    static constexpr uint16_t kAgentPort = 161;
    static constexpr uint16_t kManagerPort = 49152;  // the first dynamic port

    // Starts the file; Capture_Exception with the reason when it cannot.
    explicit Line_Capture(const std::string& path) : Line_Capture(std::make_shared<Pcapng_File>(path)) {}
    // A line of its own in a file other lines write to as well.
    explicit Line_Capture(std::shared_ptr<Pcapng_File> file) : file_(std::move(file)) {}
    // Writes a half frame still open on the line.
    ~Line_Capture();
    Line_Capture(const Line_Capture&) = delete;
    Line_Capture& operator=(const Line_Capture&) = delete;

    // The line from now on: a new interface named after it on its first
    // frame. On a UDP line the station is the agent (a field device) or the
    // manager (a central station).
    void use_line(Line_Kind kind, const std::string& name, bool station_is_agent);
    void sent(std::span<const uint8_t> octets) { record(pcapng::Direction::outbound, octets); }
    void received(std::span<const uint8_t> octets) { record(pcapng::Direction::inbound, octets); }

    // Why the capture stopped writing (a full disk), if it did.
    std::optional<std::string> failure() const;
    const std::string& path() const { return file_->path(); }

private:
    void record(pcapng::Direction direction, std::span<const uint8_t> octets);
    void write(pcapng::Direction direction, std::span<const uint8_t> octets);  // mutex_ held
    void write_rest();                                                          // mutex_ held

    std::shared_ptr<Pcapng_File> file_;
    mutable std::mutex mutex_;
    Line_Kind kind_ = Line_Kind::frames;
    std::string name_ = "line";
    bool station_is_agent_ = false;
    std::optional<uint32_t> interface_;  // of the line in use, once it carried a frame
    Stream_Frames received_;
    std::optional<std::string> failure_;
};
