// An engine's request ids: from a starting number on, round within 0 to
// 2^31 - 1, so that every id is a non-negative INTEGER on the wire. A new
// engine starts at a random number, so that it does not take a late answer
// to a previous run's request for its own. Threads that encode at the same
// moment each get an id of their own.
#pragma once

#include <atomic>
#include <cstdint>

class Request_Ids {
public:
    static constexpr uint32_t kLargest = 0x7FFFFFFF;

    explicit Request_Ids(uint32_t start = 0) : next_(start & kLargest) {}
    void restart(uint32_t start);
    int32_t next();

private:
    std::atomic<uint32_t> next_;
};
