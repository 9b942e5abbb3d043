// Why the calling thread's last export was refused. Every export clears it
// on entry and leaves a reason when it refuses; GetLastRefusal reads it.
// Kept per thread, so callers on other threads never see each other's.
#pragma once

#include <string>
#include <string_view>

namespace last_refusal {

inline constexpr const char* kNoEngine = "there is no engine: Init has not been called, or Shutdown has";

void clear() noexcept;
// Keeps the reason, unless the call already left one: the first reason
// noted is the one nearest the failure.
void note(std::string_view reason) noexcept;
// Notes the message of the exception being handled; only inside a catch.
void note_current_exception() noexcept;
const std::string& text() noexcept;

}  // namespace last_refusal
