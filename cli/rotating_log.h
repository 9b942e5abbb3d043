// The line-activity log "quorvanlog.txt": appended to, turned over into
// numbered older files when it reaches its limit (the oldest dropped), and
// opened afresh when someone renamed or deleted it (looked at once a second,
// and at once after SIGHUP). Every write is checked; a log that cannot be
// written is said once (through `notice`) and the station goes on without it
// until it can be written again.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct Log_Limits {
    uint64_t file_octets = 15ull << 20;  // one file; with the older ones, under 64 MiB in all
    int older_files = 3;
};

class Rotating_Log {
public:
    Rotating_Log(std::string path, Log_Limits limits, std::function<void(const std::string&)> notice);
    ~Rotating_Log();
    Rotating_Log(const Rotating_Log&) = delete;
    Rotating_Log& operator=(const Rotating_Log&) = delete;

    void write(std::string_view text);

    // Asks for the file to be opened afresh before the next write (SIGHUP).
    static void ask_reopen() { reopen_asked_ = true; }

private:
    bool open();
    void close();
    void turn_over();
    bool still_ours() const;
    void failed(const char* what, int error);

    const std::string path_;
    const Log_Limits limits_;
    std::function<void(const std::string&)> notice_;
    int fd_ = -1;
    uint64_t size_ = 0;
    bool failing_ = false;
    std::chrono::steady_clock::time_point next_look_{};
    static std::atomic<bool> reopen_asked_;
};
