// Where the command line shows line activity: standard output, each text on
// lines of its own, and the line-activity log "quorvanlog.txt" of the
// working directory, as the texts came. Each goes through a bounded queue
// drained by a thread of its own: a full pipe, a paused terminal or a slow
// disk costs trace lines (counted and said), never the line's time.
#pragma once

#include <cstdint>
#include <string>

#include "quorvan.hpp"
#include "cli/rotating_log.h"

inline constexpr const char* kLineActivityLog = "quorvanlog.txt";

// The log's limits; takes effect when given before the first text.
void set_log_limits(const Log_Limits& limits);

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
// Waits until what was shown so far has reached standard output and the
// log, while they take it: before a command prints with printf.
void settle_line_activity();

// Writes what is queued (giving up on a destination that stopped taking
// it) and stops the drains: at the end of the program.
void close_line_activity();
