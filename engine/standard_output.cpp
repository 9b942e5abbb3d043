/*
 * Writes a text to standard output under the display lock, flushing it before the lock is
 * released.
 */
#include "engine/standard_output.h"

#include <cstdio>
#include <mutex>

#include "base/process_locks.h"

void to_standard_output(const std::string& text) {
    std::lock_guard hold(display_lock());
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}
