// A bounded queue of trace texts drained into one destination by a thread of
// its own, so that whoever shows a text (the receiver thread above all) never
// waits on a pipe nobody reads, a paused terminal or a slow disk. When the
// queue is full the texts are dropped and their lines counted; the count is
// written ahead of the next text that gets through.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class Trace_Drain {
public:
    // Writes one text; false when the destination is gone for good. It
    // should give up when `abandon` becomes true.
    using Writer = std::function<bool(std::string_view text, const std::atomic<bool>& abandon)>;

    // `why_dropped` ends the count line: "standard output was not read".
    Trace_Drain(Writer writer, std::string why_dropped, size_t capacity_octets);
    ~Trace_Drain();
    Trace_Drain(const Trace_Drain&) = delete;
    Trace_Drain& operator=(const Trace_Drain&) = delete;

    // Never waits for the destination.
    void push(std::string text);
    // Waits until everything pushed so far is written, while the
    // destination takes it; gives up after `patience` without progress.
    void settle(std::chrono::milliseconds patience);
    // Settles, then stops the thread; later texts are dropped.
    void close(std::chrono::milliseconds patience);

private:
    void run();

    Writer writer_;
    const std::string why_dropped_;
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    size_t queued_octets_ = 0;
    uint64_t dropped_lines_ = 0;
    uint64_t pushed_ = 0;
    uint64_t done_ = 0;
    bool closing_ = false;
    bool gone_ = false;
    bool line_open_ = false;  // the last text written did not end its line
    std::atomic<bool> abandon_{false};
    std::thread thread_;
};

// A Writer for standard output: writes only as far as poll() says it takes
// octets, so that a stopped reader never holds the drain beyond its closing;
// false once the reader has gone (SIGPIPE is to be ignored).
bool write_to_standard_output(std::string_view text, const std::atomic<bool>& abandon);

// "1,204 trace lines dropped: standard output was not read", after "... ".
std::string dropped_lines_text(uint64_t lines, const std::string& why);
