#include "engine/last_refusal.h"

#include <exception>
#include <new>

namespace last_refusal {
namespace {

thread_local std::string reason;

constexpr std::string_view kUnknownFailure = "an unknown failure inside the engine";

}  // namespace

void clear() noexcept { reason.clear(); }

void note(std::string_view text) noexcept {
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

const std::string& text() noexcept { return reason; }

}  // namespace last_refusal
