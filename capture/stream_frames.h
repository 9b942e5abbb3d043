// The received octets of a serial or TCP line cut into the pieces the
// capture shows, the way the receiver's framer sees them: a frame runs from
// an opening flag to the next flag (two flags in a row are a frame of their
// own), and octets outside any frame are noise, shown as a piece of their
// own once a flag or the end of a read follows them. Escapes, bad FCS and
// half frames are left as they were: the capture holds the line's octets.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.h"

class Stream_Frames {
public:
    static constexpr uint8_t kFlag = 0x7E;

    // Adds the octets of one read; the pieces they complete, in order.
    // Noise that ends the read is a piece too; a frame still open stays.
    std::vector<Bytes> add(std::span<const uint8_t> octets);
    // The frame still open (a half frame), if any, and forgets it.
    Bytes take_rest();

private:
    Bytes open_;  // a frame under way (starts with a flag) or noise
};
