/*
 * Each block is encoded into a local buffer first, and only then is mutex_ taken around the single
 * write_block call. This keeps blocks from different threads from interleaving, and makes
 * interface numbers follow the order of their descriptions. All fields are little-endian through
 * put16 and put32. Every body is padded to a multiple of four octets before block wraps it with
 * its type and its total length twice.
 */
#include "capture/pcapng_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

void pad32(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

void put_option(Bytes& out, uint16_t code, std::span<const uint8_t> value) {
    put16(out, code);
    put16(out, static_cast<uint16_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    pad32(out);
}

// A block around its body: type, total length, body, total length again.
Bytes block(uint32_t type, const Bytes& body) {
    // The twelve octets are the type and the two length fields: a 28-octet body makes a 40-octet
    // block.
    const uint32_t total = static_cast<uint32_t>(body.size() + 12);
    Bytes out;
    out.reserve(total);
    put32(out, type);
    put32(out, total);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, total);
    return out;
}

std::string reason(const char* what, const std::string& path) {
    return std::string(what) + path + ": " + std::strerror(errno);
}

}  // namespace

Pcapng_File::Pcapng_File(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw Capture_Exception(reason(capture_text::kCannotOpen, path));
    Bytes body;
    put32(body, pcapng::kByteOrderMagic);
    put16(body, pcapng::kMajorVersion);
    put16(body, pcapng::kMinorVersion);
    put32(body, 0xFFFFFFFF);  // section length not known: the file grows
    put32(body, 0xFFFFFFFF);
    try {
        // If writing the header throws, the descriptor is closed before rethrowing, because no
        // destructor runs for an object whose constructor failed.
        write_block(block(pcapng::kSectionHeader, body));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

Pcapng_File::~Pcapng_File() { ::close(fd_); }

void Pcapng_File::write_block(const Bytes& octets) {
    size_t done = 0;
    while (done < octets.size()) {
        const ssize_t written = ::write(fd_, octets.data() + done, octets.size() - done);
        // A write interrupted by a signal is retried, and a partial write continues from done. A
        // block reaches the file whole unless an error or a zero-length write stops it.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw Capture_Exception(reason(capture_text::kCannotWrite, path_));
        done += static_cast<size_t>(written);
    }
}

uint32_t Pcapng_File::add_interface(pcapng::Link_Type link, const std::string& name) {
    Bytes body;
    put16(body, static_cast<uint16_t>(link));
    put16(body, 0);  // reserved
    put32(body, pcapng::kSnapLength);
    put_option(body, pcapng::kIfName, std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    const uint8_t resolution = pcapng::kMicroseconds;
    put_option(body, pcapng::kIfTsresol, std::span(&resolution, 1));
    put_option(body, pcapng::kOptionEnd, {});
    std::lock_guard hold(mutex_);
    write_block(block(pcapng::kInterfaceDescription, body));
    // Numbers start at 0 and rise by one per description, matching the order in which pcapng
    // readers index interfaces.
    return interfaces_++;
}

void Pcapng_File::write_packet(uint32_t interface, pcapng::Direction direction,
                               std::chrono::system_clock::time_point at, std::span<const uint8_t> octets) {
    const uint64_t micros = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count());
    // A longer frame is cut to kSnapLength octets, while the original length below still records
    // its full size.
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(octets.size(), pcapng::kSnapLength));
    Bytes body;
    body.reserve(octets.size() + 40);
    put32(body, interface);
    // The 64-bit microsecond count is written as its high 32 bits, then its low 32 bits, as the
    // enhanced packet timestamp expects.
    put32(body, static_cast<uint32_t>(micros >> 32));
    put32(body, static_cast<uint32_t>(micros));
    put32(body, length);                               // captured
    put32(body, static_cast<uint32_t>(octets.size()));  // on the line
    body.insert(body.end(), octets.begin(), octets.begin() + length);
    pad32(body);
    Bytes flags;
    put32(flags, static_cast<uint32_t>(direction));
    put_option(body, pcapng::kEpbFlags, flags);
    put_option(body, pcapng::kOptionEnd, {});
    std::lock_guard hold(mutex_);
    write_block(block(pcapng::kEnhancedPacket, body));
}
