#include "codec/request_id.h"

void Request_Ids::restart(uint32_t start) { next_.store(start & kLargest, std::memory_order_relaxed); }

int32_t Request_Ids::next() {
    // 2^32 is a multiple of 2^31, so the counter's own wrap keeps the round.
    return static_cast<int32_t>(next_.fetch_add(1, std::memory_order_relaxed) & kLargest);
}
