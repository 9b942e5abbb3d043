// Where the command line shows line activity: standard output, each text on
// lines of its own, and the line-activity log "quorvanlog.txt" of the
// working directory, as the texts came.
#pragma once

#include <cstdint>
#include <string>

#include "quorvan.hpp"

inline constexpr const char* kLineActivityLog = "quorvanlog.txt";

// The display callback given to the engine.
int32_t show_line_activity(const char* text);

// A text exactly as it comes (a prompt and its answer share a line), to
// standard output and the same log.
int32_t show_macro_output(const char* text);

// A command's own result lines, in one piece, to standard output only; the
// receiver thread's texts never fall between them.
void show_result(const std::string& text);

// Why the engine refused the last call on this thread (or the reason given,
// taken before other calls cleared it), to standard error, when there is one.
void show_refusal(const std::string& reason = quorvan::last_refusal());
