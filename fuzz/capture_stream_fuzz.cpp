// The capture's cutting of received octets into frames and noise, on any
// octets from the line, read in pieces of any size: every octet comes out
// once and in order, every frame starts and ends with a flag, and noise holds
// no flag.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "capture/stream_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 16;  // the first octet chooses the read size
    const std::span<const uint8_t> line(data + 1, size - 1);
    Stream_Frames frames;
    Bytes out;
    for (size_t at = 0; at < line.size(); at += piece) {
        for (const Bytes& frame : frames.add(line.subspan(at, std::min(piece, line.size() - at)))) {
            if (frame.empty()) abort();
            const bool is_frame = frame.front() == Stream_Frames::kFlag;
            if (is_frame && (frame.size() < 2 || frame.back() != Stream_Frames::kFlag)) abort();
            for (size_t i = 0; !is_frame && i < frame.size(); ++i)
                if (frame[i] == Stream_Frames::kFlag) abort();
            out.insert(out.end(), frame.begin(), frame.end());
        }
    }
    const Bytes rest = frames.take_rest();
    out.insert(out.end(), rest.begin(), rest.end());
    if (out != Bytes(line.begin(), line.end())) abort();
    return 0;
}
