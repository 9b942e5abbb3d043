/*
 * Formats the current local wall-clock time as hours, minutes, seconds and milliseconds, such as
 * 14:03:07.042.
 */
#include "transport/util_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

std::string util_time() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds past the whole second, 0 to 999.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}
