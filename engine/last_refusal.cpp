#include "engine/last_refusal.h"

#include <exception>
#include <new>

namespace last_refusal {
namespace {

// Exports may still run after the thread's own objects are destroyed (a
// Shutdown from an exit handler): the flag, trivially destroyed, says the
// reason is gone, and the calls then keep nothing.
thread_local bool gone = false;

struct Kept_Reason {
    std::string text;
    ~Kept_Reason() { gone = true; }
};
thread_local Kept_Reason kept;

const std::string kNone;

constexpr std::string_view kUnknownFailure = "an unknown failure inside the engine";

}  // namespace

void clear() noexcept {
    if (!gone) kept.text.clear();
}

void note(std::string_view text) noexcept {
    if (gone) return;
    std::string& reason = kept.text;
    if (!reason.empty()) return;
    try {
        reason.assign(text);
    } catch (const std::bad_alloc&) {
        // No room for the reason: the call's result code still tells the refusal.
        reason.clear();
    }
}

void note_current_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& failure) {
        note(failure.what());
    } catch (...) {
        note(kUnknownFailure);
    }
}

const std::string& text() noexcept { return gone ? kNone : kept.text; }

}  // namespace last_refusal
