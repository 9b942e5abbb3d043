// A pcapng capture file being written: the section header when it opens, an
// interface description per line, and one enhanced packet per frame, each
// block written whole with one write call, so that a capture of a run that
// was killed still opens with every frame it had. Threads may write at once
// (the sender and the receiver thread).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "base/bytes.h"
#include "base/throwable.h"
#include "capture/pcapng_format.h"

namespace capture_text {
inline constexpr const char* kCannotOpen = "Cannot open the capture file ";
inline constexpr const char* kCannotWrite = "Cannot write the capture file ";
}  // namespace capture_text

class Capture_Exception : public RecoverException {
public:
    using RecoverException::RecoverException;
};

class Pcapng_File {
public:
    // Creates (or empties) the file and writes the section header;
    // Capture_Exception with the reason when it cannot.
    explicit Pcapng_File(const std::string& path);
    ~Pcapng_File();
    Pcapng_File(const Pcapng_File&) = delete;
    Pcapng_File& operator=(const Pcapng_File&) = delete;

    // Describes a new interface; its number for the packets on it.
    uint32_t add_interface(pcapng::Link_Type link, const std::string& name);
    void write_packet(uint32_t interface, pcapng::Direction direction, std::chrono::system_clock::time_point at,
                      std::span<const uint8_t> octets);
    const std::string& path() const { return path_; }

private:
    void write_block(const Bytes& block);

    std::string path_;
    std::mutex mutex_;
    int fd_ = -1;
    uint32_t interfaces_ = 0;  // guarded by mutex_
};
