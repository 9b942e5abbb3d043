/*
 * add walks each read octet by octet, keeping in open_ either a frame begun by a flag or noise. A
 * flag closes whichever of the two is open. Only a flagged frame is carried over to the next read
 * or to take_rest.
 */
#include "capture/stream_frames.h"

#include <utility>

std::vector<Bytes> Stream_Frames::add(std::span<const uint8_t> octets) {
    std::vector<Bytes> pieces;
    for (const uint8_t octet : octets) {
        if (octet != kFlag) {
            open_.push_back(octet);
            continue;
        }
        if (open_.empty()) {
            open_.push_back(octet);
        } else if (open_.front() == kFlag) {
            open_.push_back(octet);
            pieces.push_back(std::exchange(open_, {}));
        } else {  // noise before an opening flag
            pieces.push_back(std::exchange(open_, {}));
            open_.push_back(octet);
        }
    }
    if (!open_.empty() && open_.front() != kFlag) pieces.push_back(std::exchange(open_, {}));
    return pieces;
}

Bytes Stream_Frames::take_rest() { return std::exchange(open_, {}); }
