// PMPP framing for tools that carry NTCIP messages without an engine of
// their own (quorvan-gateway): the station's own framer, no error injection.
#include <algorithm>
#include <span>

#include "base/random_source.h"
#include "datalink/pmpp.h"
#include "datalink/raw_message.h"
#include "engine/last_refusal.h"
#include "quorvan.h"

namespace {
// Both calls give this reason when the caller's buffer is smaller than their result; the length
// given is then left as it was.
constexpr const char* kNoRoom = "the room given is too small";
}

QV_API int32_t PmppFrame(const uint8_t* information, uint16_t length, int32_t address, uint8_t* frame,
                         uint16_t* frame_length) {
    // The reason is cleared first, since note keeps only the first reason noted and an earlier
    // call's reason would otherwise remain.
    last_refusal::clear();
    // A null information pointer is allowed only with a zero length, which frames an empty
    // information field.
    if ((information == nullptr && length > 0) || frame == nullptr || frame_length == nullptr) {
        last_refusal::note("information, frame or frame_length is NULL");
        return -1;
    }
    try {
        // The framer's constructor needs a random source even though nothing here draws from it.
        Random_Source unused;  // drawn from only by injected faults
        const PMPP pmpp(unused);
        const Sent_Frame sent = pmpp.encode(std::span(information, length), address, 0, QV_CLASS_B);
        // On entry *frame_length is the room at frame; only on success does it become the number
        // of octets written.
        if (sent.octets.size() > *frame_length) {
            last_refusal::note(kNoRoom);
            return -1;
        }
        std::copy(sent.octets.begin(), sent.octets.end(), frame);
        *frame_length = static_cast<uint16_t>(sent.octets.size());
        return 0;
    } catch (...) {  // the framer's exceptions and bad_alloc alike
        // Rethrows the caught exception so its what() text, or a generic text for anything that is
        // not a std::exception, becomes the reason.
        last_refusal::note_current_exception();
        return -1;
    }
}

QV_API int32_t PmppUnframe(const uint8_t* frame, uint16_t length, int32_t* address, uint8_t* information,
                           uint16_t* information_length) {
    last_refusal::clear();
    if (frame == nullptr || address == nullptr || information == nullptr || information_length == nullptr) {
        last_refusal::note("frame, address, information or information_length is NULL");
        return -1;
    }
    try {
        Random_Source unused;
        const PMPP pmpp(unused);
        Raw_Message message;
        // decode works on a Raw_Message and fills in its information and address, which are read
        // below.
        message.octets.assign(frame, frame + length);
        const Decode_Result result = pmpp.decode(message);
        // Only this flag refuses the frame; other flags in the result do not stop the call.
        if ((result.flags & Decode_Result::kNoInformation) != 0) {
            last_refusal::note("the frame has no information field");
            return -1;
        }
        // *information_length works like *frame_length in PmppFrame: the room on entry, the count
        // written on success.
        if (message.information.size() > *information_length) {
            last_refusal::note(kNoRoom);
            return -1;
        }
        std::copy(message.information.begin(), message.information.end(), information);
        *information_length = static_cast<uint16_t>(message.information.size());
        *address = message.address.station();
        return 0;
    } catch (...) {  // the framer's exceptions and bad_alloc alike
        last_refusal::note_current_exception();
        return -1;
    }
}
