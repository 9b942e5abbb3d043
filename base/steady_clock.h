// The station's clock for time-outs and timers: milliseconds of the steady
// clock. Whole seconds would time a request out up to a second early (one
// sent at x.99 s would be a second old at x+1 s).
#pragma once

#include <chrono>
#include <cstdint>

inline int64_t steady_milliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
