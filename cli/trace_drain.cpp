/*
 * Moves trace texts from any thread to a writer called on the drain's own thread. push queues
 * under mutex_ and wakes run, which takes one text at a time, puts any count of dropped lines in
 * front of it, and calls the writer with the lock released. pushed_ and done_ let settle wait for
 * what was queued before it was called. close sets closing_ and abandon_ and joins the thread, and
 * texts still queued at that point are not written.
 */
#include "cli/trace_drain.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// A trailing unfinished piece counts as a line: "a\nb" is 2, "a\n" is 1, and an empty text is 1.
uint64_t lines_in(std::string_view text) {
    const auto breaks = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
    return (text.empty() || text.back() != '\n') ? breaks + 1 : breaks;
}

// 1234567 has 7 digits, so a comma goes in at 4 and then at 1, giving 1,234,567.
std::string with_thousands(uint64_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

constexpr size_t kLargestWrite = 512;  // after poll() said there is room

}  // namespace

bool write_to_standard_output(std::string_view text, const std::atomic<bool>& abandon) {
    while (!text.empty()) {
        if (abandon) return true;
        pollfd ready{STDOUT_FILENO, POLLOUT, 0};
        // The 100 ms wait bounds how long abandon goes unchecked, and the write after it is capped
        // at kLargestWrite octets.
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0 || (ready.revents & (POLLERR | POLLNVAL)) != 0) return false;
        if (polled == 0) continue;
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), std::min(text.size(), kLargestWrite));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;  // the reader went (EPIPE)
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string dropped_lines_text(uint64_t lines, const std::string& why) {
    return "... " + with_thousands(lines) + (lines == 1 ? " trace line dropped: " : " trace lines dropped: ") + why +
           "\n";
}

Trace_Drain::Trace_Drain(Writer writer, std::string why_dropped, size_t capacity_octets)
    : writer_(std::move(writer)), why_dropped_(std::move(why_dropped)), capacity_(capacity_octets) {
    thread_ = std::thread([this] { run(); });
}

Trace_Drain::~Trace_Drain() { close(std::chrono::milliseconds(0)); }

void Trace_Drain::push(std::string text) {
    std::lock_guard hold(mutex_);
    if (closing_ || gone_) return;
    // A text that does not fit is dropped whole, never cut, and only its lines are counted.
    if (queued_octets_ + text.size() > capacity_) {
        dropped_lines_ += lines_in(text);
        return;
    }
    queued_octets_ += text.size();
    queue_.push_back(std::move(text));
    ++pushed_;
    changed_.notify_all();
}

void Trace_Drain::settle(std::chrono::milliseconds patience) {
    std::unique_lock hold(mutex_);
    const uint64_t target = pushed_;
    uint64_t seen = done_;
    while (done_ < target && !gone_) {
        // Patience restarts after each written text, so a slow destination is waited for as long
        // as it keeps taking texts.
        if (!changed_.wait_for(hold, patience, [&] { return done_ != seen || gone_; })) return;
        seen = done_;
    }
}

void Trace_Drain::close(std::chrono::milliseconds patience) {
    if (patience.count() > 0) settle(patience);
    {
        std::lock_guard hold(mutex_);
        closing_ = true;
        changed_.notify_all();
    }
    // abandon_ is set after closing_, so a writer still waiting gives up, and run then returns at
    // its next check.
    abandon_ = true;
    if (thread_.joinable()) thread_.join();
}

void Trace_Drain::run() {
    // Signals are for the threads that wait for them (SIGTERM, SIGHUP).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock hold(mutex_);
    for (;;) {
        changed_.wait(hold, [&] { return closing_ || !queue_.empty() || dropped_lines_ != 0; });
        if (closing_) return;
        std::string text;
        if (dropped_lines_ != 0) {
            // The count stands on a line of its own.
            text = (line_open_ ? "\n" : "") + dropped_lines_text(dropped_lines_, why_dropped_);
            dropped_lines_ = 0;
        }
        const bool counted = !queue_.empty();
        if (counted) {
            text += queue_.front();
            queued_octets_ -= queue_.front().size();
            queue_.pop_front();
        }
        if (!text.empty()) line_open_ = text.back() != '\n';
        hold.unlock();
        // The lock is released while writing, so push waits only for queue bookkeeping and never
        // for the destination.
        const bool written = writer_(text, abandon_);
        hold.lock();
        if (counted) ++done_;
        if (!written) {
            // Nobody will read what comes: drop it all quietly from here on.
            gone_ = true;
            queue_.clear();
            queued_octets_ = 0;
            dropped_lines_ = 0;
        }
        changed_.notify_all();
        if (gone_) return;
    }
}
