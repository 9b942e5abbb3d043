// quorvan-gateway: carries SNMP messages between a UDP socket and PMPP
// frames on a serial line, in either direction.
//
//   field:   an SNMP manager on UDP reaches a field device on the serial
//            line at a drop address; each answer goes back to its sender.
//   central: a central station on the serial line reaches an SNMP agent on
//            UDP; each answer goes back in a frame from the address the
//            request went to.
//
// Answers are matched to requests by request id, so that an answer that
// never comes does not hand every later answer to the wrong manager; STMP,
// which has no request id, is matched in the order the requests were
// carried. A request whose answer does not come within the time-out is
// forgotten.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "cli/program_answers.h"
#include "cli/trace_drain.h"

#include "quorvan.h"
#include "quorvan.hpp"

namespace {

constexpr const char* kUsage =
    "usage: quorvan-gateway field --udp [HOST]:PORT --line DEVICE [--drop N] [--baud B] [--timeout S]\n"
    "                       [--capture FILE]\n"
    "       quorvan-gateway central --line DEVICE --agent HOST:PORT [--baud B] [--timeout S]\n"
    "                       [--capture FILE]\n"
    "       quorvan-gateway --help | --version\n"
    "  field           an SNMP manager on UDP reaches the field device on the serial line\n"
    "  central         the central station on the serial line reaches the SNMP agent on UDP\n"
    "  --udp [HOST]:PORT   the UDP address to listen on (no HOST: every address)\n"
    "  --line DEVICE       the serial line (a device path or COMn)\n"
    "  --agent HOST:PORT   the SNMP agent the central station's requests go to\n"
    "  --drop N            the field device's drop address (default 1)\n"
    "  --baud B            the line's speed (default 9600)\n"
    "  --timeout S         seconds an answer is waited for (default 10)\n"
    "  --capture FILE      write what both sides carry to FILE as pcapng\n"
    "  --help              print this text\n"
    "  --version           print the program's name and version\n"
    "Exit status: 2 for a usage error; otherwise it runs until stopped.\n";
constexpr uint8_t kFlag = 0x7E;
constexpr size_t kLongestFrame = 8192;
constexpr size_t kLongestDatagram = 65535;

using Octets = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

struct Options {
    bool field = false;
    std::string udp, line, agent;
    std::string capture;  // empty: none
    int drop = 1;
    int baud = 9600;
    int time_out = 10;
};

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options options;
    const std::string mode = argv[1];
    if (mode != "field" && mode != "central") return std::nullopt;
    options.field = mode == "field";
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--udp") options.udp = value;
        else if (name == "--line") options.line = value;
        else if (name == "--agent") options.agent = value;
        else if (name == "--drop") options.drop = std::atoi(value.c_str());
        else if (name == "--baud") options.baud = std::atoi(value.c_str());
        else if (name == "--timeout") options.time_out = std::atoi(value.c_str());
        else if (name == "--capture") options.capture = value;
        else return std::nullopt;
    }
    if ((argc - 2) % 2 != 0 || options.line.empty() || options.time_out < 1) return std::nullopt;
    if (options.field ? options.udp.empty() : options.agent.empty()) return std::nullopt;
    return options;
}

// "[udp:][HOST]:PORT" to an IPv4 socket address; an empty host is every
// address when passive, the loopback otherwise.
std::optional<sockaddr_in> endpoint(std::string text, bool passive) {
    if (text.rfind("udp:", 0) == 0) text.erase(0, 4);
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string host = text.substr(0, colon), port = text.substr(colon + 1);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found) != 0) return std::nullopt;
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return address;
}

speed_t speed_of(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B9600;
    }
}

// The serial line, raw 8N1.
int open_line(const std::string& device, int baud) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetispeed(&settings, speed_of(baud));
        cfsetospeed(&settings, speed_of(baud));
        settings.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

void write_all(int fd, const Octets& octets) {
    size_t done = 0;
    while (done < octets.size()) {
        const ssize_t n = ::write(fd, octets.data() + done, octets.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd wait{fd, POLLOUT, 0};
            if (::poll(&wait, 1, 1000) <= 0) return;  // a line that takes nothing more
        }
    }
}

// Octets from the line into whole frames, flags included.
class Frame_Reader {
public:
    std::optional<Octets> add(uint8_t octet) {
        if (octet == kFlag) {
            std::optional<Octets> frame;
            if (current_.size() > 1) {
                current_.push_back(kFlag);
                frame = std::move(current_);
            }
            current_.assign(1, kFlag);  // a closing flag may open the next frame too
            return frame;
        }
        if (!current_.empty()) current_.push_back(octet);
        if (current_.size() > kLongestFrame) current_.clear();  // noise, not a frame
        return std::nullopt;
    }

private:
    Octets current_;
};

std::optional<Octets> frame_of(const Octets& information, int address) {
    Octets frame(2 * information.size() + 16);
    uint16_t length = static_cast<uint16_t>(std::min<size_t>(frame.size(), 0xFFFF));
    if (information.size() > 0xFFFF ||
        PmppFrame(information.data(), static_cast<uint16_t>(information.size()), address, frame.data(), &length) != 0)
        return std::nullopt;
    frame.resize(length);
    return frame;
}

std::optional<Octets> information_of(const Octets& frame, int32_t& address) {
    Octets information(frame.size());
    uint16_t length = static_cast<uint16_t>(information.size());
    if (PmppUnframe(frame.data(), static_cast<uint16_t>(frame.size()), &address, information.data(), &length) != 0)
        return std::nullopt;
    information.resize(length);
    return information;
}

// The content octets of an SNMP message's request id; nothing for STMP
// (no request id) and for what does not read as an SNMP message.
std::optional<Octets> request_id_of(const Octets& message) {
    size_t at = 0;
    // One tag and length; false when the octets end first.
    auto header = [&](uint8_t& tag, size_t& length) {
        if (at + 2 > message.size()) return false;
        tag = message[at++];
        const uint8_t first = message[at++];
        if (first < 0x80) {
            length = first;
            return true;
        }
        const size_t count = first & 0x7F;
        if (count == 0 || count > 4 || at + count > message.size()) return false;
        length = 0;
        for (size_t i = 0; i < count; ++i) length = length << 8 | message[at++];
        return true;
    };
    uint8_t tag = 0;
    size_t length = 0;
    if (!header(tag, length) || tag != 0x30) return std::nullopt;
    for (const uint8_t expected : {uint8_t{0x02}, uint8_t{0x04}}) {  // version, community
        if (!header(tag, length) || tag != expected || at + length > message.size()) return std::nullopt;
        at += length;
    }
    if (!header(tag, length) || (tag & 0xE0) != 0xA0) return std::nullopt;  // the PDU
    if (!header(tag, length) || tag != 0x02 || at + length > message.size() || length == 0) return std::nullopt;
    // Octets that only repeat the sign say nothing: an agent may answer
    // without the ones a manager sent.
    while (length > 1 && ((message[at] == 0x00 && message[at + 1] < 0x80) || (message[at] == 0xFF && message[at + 1] >= 0x80))) {
        ++at;
        --length;
    }
    return Octets(message.begin() + static_cast<std::ptrdiff_t>(at),
                  message.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// What both sides carry, in one pcapng file when --capture asks for it: the
// serial line's frames and the UDP side's datagrams, each an interface.
class Gateway_Capture {
public:
    Gateway_Capture() = default;
    ~Gateway_Capture() {
        if (capture_ != nullptr) CloseCapture(capture_);
    }
    Gateway_Capture(const Gateway_Capture&) = delete;
    Gateway_Capture& operator=(const Gateway_Capture&) = delete;

    // False (with the reason shown) when the file cannot be made.
    bool open(const Options& options) {
        if (options.capture.empty()) return true;
        capture_ = OpenCapture(options.capture.c_str());
        if (capture_ == nullptr) {
            std::fprintf(stderr, "quorvan-gateway: %s\n", quorvan::last_refusal().c_str());
            return false;
        }
        line_ = AddCaptureLine(capture_, options.line.c_str(), QV_CAPTURE_FRAMES, 0);
        // Toward a manager the gateway is the agent; toward an agent, the manager.
        std::string udp = options.field ? options.udp : options.agent;
        if (udp.rfind("udp:", 0) != 0) udp.insert(0, "udp:");
        udp_ = AddCaptureLine(capture_, udp.c_str(),
                              QV_CAPTURE_DATAGRAMS, options.field ? 1 : 0);
        return true;
    }
    void line(int32_t direction, const uint8_t* octets, size_t count) const { carried(line_, direction, octets, count); }
    void udp(int32_t direction, const uint8_t* octets, size_t count) const { carried(udp_, direction, octets, count); }

private:
    void carried(int32_t line, int32_t direction, const uint8_t* octets, size_t count) const {
        if (capture_ != nullptr && count > 0) CaptureOctets(capture_, line, direction, octets, static_cast<uint32_t>(count));
    }

    QV_Capture* capture_ = nullptr;
    int32_t line_ = -1;
    int32_t udp_ = -1;
};

// Who waits for an answer: a manager's socket address (field mode) or the
// address a central station's request went to (central mode), with the
// request's id (none for STMP).
struct Waiting {
    sockaddr_in sender{};
    int32_t address = 0;
    Clock::time_point since;
    std::optional<Octets> request_id;
};

// The request an answer answers: the one with its request id, or for an
// answer without one the oldest request without one.
std::deque<Waiting>::iterator waiting_for(std::deque<Waiting>& waiting, const Octets& answer) {
    const std::optional<Octets> id = request_id_of(answer);
    return std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.request_id == id; });
}

// What the gateway says goes through a bounded queue drained by its own
// thread: standard output that nobody reads never holds the line.
void say(std::string text) {
    static Trace_Drain screen(write_to_standard_output, "standard output was not read", 256u << 10);
    screen.push(std::move(text));
}

int run(const Options& options) {
    const int line = open_line(options.line, options.baud);
    if (line < 0) {
        std::fprintf(stderr, "quorvan-gateway: cannot open the line %s\n", options.line.c_str());
        return 1;
    }
    const std::optional<sockaddr_in> local = options.field ? endpoint(options.udp, true) : endpoint("0.0.0.0:0", true);
    const std::optional<sockaddr_in> agent =
        options.field ? std::optional<sockaddr_in>() : endpoint(options.agent, false);
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (!local || (!options.field && !agent) || udp < 0 ||
        ::bind(udp, reinterpret_cast<const sockaddr*>(&*local), sizeof *local) != 0) {
        std::fprintf(stderr, "quorvan-gateway: cannot use the UDP endpoint %s\n",
                     (options.field ? options.udp : options.agent).c_str());
        return 1;
    }
    if (options.field)
        say("Gateway carrying SNMP between udp:" + options.udp + " and the field device at drop " +
            std::to_string(options.drop) + " on " + options.line + "\n");
    else
        say("Gateway carrying SNMP from the central station on " + options.line + " to the agent udp:" +
            options.agent + "\n");

    Gateway_Capture capture;
    if (!capture.open(options)) return 1;
    // What goes out is captured first: once the other side has it, so has
    // the capture, even when the gateway is killed at once.
    const auto send_frame = [&](const Octets& frame) {
        capture.line(QV_CAPTURE_OUTBOUND, frame.data(), frame.size());
        write_all(line, frame);
    };
    const auto send_datagram = [&](const Octets& message, const sockaddr_in& to) {
        capture.udp(QV_CAPTURE_OUTBOUND, message.data(), message.size());
        ::sendto(udp, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    Frame_Reader reader;
    std::deque<Waiting> waiting;
    Octets datagram(kLongestDatagram);
    for (;;) {
        pollfd fds[2] = {{line, POLLIN, 0}, {udp, POLLIN, 0}};
        if (::poll(fds, 2, 500) < 0) continue;
        const auto now = Clock::now();
        while (!waiting.empty() && now - waiting.front().since > std::chrono::seconds(options.time_out))
            waiting.pop_front();

        if ((fds[1].revents & POLLIN) != 0) {
            sockaddr_in sender{};
            socklen_t size = sizeof sender;
            const ssize_t n = ::recvfrom(udp, datagram.data(), datagram.size(), 0,
                                         reinterpret_cast<sockaddr*>(&sender), &size);
            if (n > 0) {
                capture.udp(QV_CAPTURE_INBOUND, datagram.data(), static_cast<size_t>(n));
                const Octets message(datagram.begin(), datagram.begin() + n);
                if (options.field) {
                    if (auto frame = frame_of(message, options.drop)) {
                        waiting.push_back({sender, options.drop, now, request_id_of(message)});
                        send_frame(*frame);
                        say("manager -> line: " + std::to_string(n) + " octets\n");
                    } else {
                        say("datagram too long for a frame: dropped\n");
                    }
                } else if (sender.sin_addr.s_addr != agent->sin_addr.s_addr || sender.sin_port != agent->sin_port) {
                    say("datagram not from the agent: dropped\n");
                } else if (const auto asked = waiting_for(waiting, message); asked != waiting.end()) {
                    if (auto frame = frame_of(message, asked->address)) send_frame(*frame);
                    waiting.erase(asked);
                    say("agent -> line: " + std::to_string(n) + " octets\n");
                } else {
                    say("agent answer nobody waits for: dropped\n");
                }
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            uint8_t octets[512];
            const ssize_t n = ::read(line, octets, sizeof octets);
            if (n > 0) capture.line(QV_CAPTURE_INBOUND, octets, static_cast<size_t>(n));
            for (ssize_t i = 0; i < n; ++i) {
                const std::optional<Octets> frame = reader.add(octets[i]);
                if (!frame) continue;
                int32_t address = 0;
                const std::optional<Octets> message = information_of(*frame, address);
                if (!message) {
                    say("broken frame on the line: dropped\n");
                    continue;
                }
                if (options.field) {
                    const auto asked = waiting_for(waiting, *message);
                    if (asked == waiting.end()) {
                        say("device answer nobody waits for: dropped\n");
                        continue;
                    }
                    send_datagram(*message, asked->sender);
                    waiting.erase(asked);
                    say("line -> manager: " + std::to_string(message->size()) + " octets\n");
                } else {
                    waiting.push_back({{}, address, now, request_id_of(*message)});
                    send_datagram(*message, *agent);
                    say("line -> agent: " + std::to_string(message->size()) + " octets\n");
                }
            }
            if (n == 0) ::usleep(100000);  // a hung-up line: wait for it to come back
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (answer_help_or_version(argc, argv, "quorvan-gateway", kUsage)) return 0;
    // A reader that went away costs its output, not the gateway.
    std::signal(SIGPIPE, SIG_IGN);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return run(*options);
}
