/*
 * Queues macro output and line traces on two Trace_Drains, one writing to standard output and one
 * feeding a rotating log. Both are built on first use as function-local statics. Each text is
 * capped before it is queued, and the log's notices are shown through the screen drain.
 * set_log_limits must run before the first text, because the log is handed chosen_limits() only
 * when line_activity() is first built.
 */
#include "cli/display_sink.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>

#include "cli/trace_drain.h"

#include "quorvan.hpp"

namespace {

constexpr size_t kQueueOctets = 256u << 10;      // per destination: bursts, not a stalled reader
constexpr size_t kLongestText = 16u << 10;       // of one message's trace
constexpr auto kPatience = std::chrono::seconds(1);
constexpr const char* kStandardOutputNotRead = "standard output was not read";
constexpr const char* kLogBehind = "the log could not keep up";

Log_Limits& chosen_limits() {
    static Log_Limits limits;
    return limits;
}

// The log is opened by its drain on the first text: the working directory
// is set by then.
struct Line_Activity {
    Trace_Drain screen{write_to_standard_output, kStandardOutputNotRead, kQueueOctets};
    // screen is declared before log and log_drain, so it is built first and the log's notice
    // callback can push to it.
    Rotating_Log log{kLineActivityLog, chosen_limits(), [this](const std::string& notice) { screen.push(notice); }};
    Trace_Drain log_drain{[this](std::string_view text, const std::atomic<bool>&) {
                              log.write(text);
                              return true;
                          },
                          kLogBehind, kQueueOctets};

    ~Line_Activity() { close(); }
    void close() {
        // The log drain closes first, so notices it causes can still reach the screen before the
        // screen drain closes.
        log_drain.close(kPatience);
        screen.close(kPatience);
    }
};

Line_Activity& line_activity() {
    static Line_Activity activity;
    return activity;
}

// One message's trace is shown up to a limit; the rest is counted.
std::string capped(const char* text) {
    std::string_view whole(text);
    // A 20,000-octet trace keeps its first 16,384 octets and ends with a line saying 3616 more
    // octets.
    if (whole.size() <= kLongestText) return std::string(whole);
    return std::string(whole.substr(0, kLongestText)) + "\n... " + std::to_string(whole.size() - kLongestText) +
           " more octets\n";
}

}  // namespace

void set_log_limits(const Log_Limits& limits) { chosen_limits() = limits; }

int32_t show_macro_output(const char* text) {
    if (text == nullptr) return 0;
    std::string shown = capped(text);
    line_activity().log_drain.push(shown);
    line_activity().screen.push(std::move(shown));
    return 0;
}

int32_t show_line_activity(const char* text) {
    if (text == nullptr) return 0;
    std::string shown = capped(text);
    line_activity().log_drain.push(shown);
    // Only the screen copy gets a closing line feed; the log receives the text as it came.
    if (shown.empty() || shown.back() != '\n') shown += '\n';
    line_activity().screen.push(std::move(shown));
    return 0;
}

void show_result(const std::string& text) { line_activity().screen.push(text); }

void settle_line_activity() {
    line_activity().log_drain.settle(kPatience);
    line_activity().screen.settle(kPatience);
}

void show_refusal(const std::string& reason) {
    if (!reason.empty()) std::fprintf(stderr, "quorvan-cli: refused: %s\n", reason.c_str());
}
void close_line_activity() { line_activity().close(); }
