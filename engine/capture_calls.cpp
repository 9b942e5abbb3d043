// Captures for tools that read and write their lines themselves, without an
// engine (quorvan-gateway): a file with a line per interface, each line's
// octets handed over as they went out or came in.
#include <memory>
#include <span>
#include <vector>

#include "capture/line_capture.h"
#include "engine/last_refusal.h"
#include "quorvan.h"

// Each C code must equal its enum value, since AddCaptureLine and CaptureOctets check the code
// against the C names and then cast it straight across; a change on either side stops the build
// instead of mislabelling a line or a direction.
static_assert(QV_CAPTURE_FRAMES == static_cast<int>(Line_Kind::frames));
static_assert(QV_CAPTURE_DATAGRAMS == static_cast<int>(Line_Kind::datagrams));
static_assert(QV_CAPTURE_INBOUND == static_cast<int>(pcapng::Direction::inbound));
static_assert(QV_CAPTURE_OUTBOUND == static_cast<int>(pcapng::Direction::outbound));

// The handle behind the C pointer: each line keeps its own share of the one capture file, and
// lines are only appended, so an index handed out stays valid until CloseCapture.
struct QV_Capture {
    std::shared_ptr<Pcapng_File> file;
    std::vector<std::unique_ptr<Line_Capture>> lines;
};

QV_API QV_Capture* OpenCapture(const char* path) {
    last_refusal::clear();
    if (path == nullptr) {
        last_refusal::note("no capture file is given: the name is NULL");
        return nullptr;
    }
    try {
        // A file that cannot be made throws from the constructor; no handle is allocated then and
        // the exception's message is kept as the reason.
        return new QV_Capture{std::make_shared<Pcapng_File>(path), {}};
    } catch (...) {
        last_refusal::note_current_exception();
        return nullptr;
    }
}

QV_API int32_t AddCaptureLine(QV_Capture* capture, const char* name, int32_t kind, int32_t station_is_agent) {
    last_refusal::clear();
    if (capture == nullptr || name == nullptr || (kind != QV_CAPTURE_FRAMES && kind != QV_CAPTURE_DATAGRAMS)) {
        last_refusal::note("capture or name is NULL, or the kind is neither frames (1) nor datagrams (2)");
        return -1;
    }
    try {
        auto line = std::make_unique<Line_Capture>(capture->file);
        line->use_line(static_cast<Line_Kind>(kind), name, station_is_agent != 0);
        capture->lines.push_back(std::move(line));
        // The index is the line's position in the vector: the first line added is 0, the next 1,
        // and CaptureOctets takes it back.
        return static_cast<int32_t>(capture->lines.size() - 1);
    } catch (...) {
        last_refusal::note_current_exception();
        return -1;
    }
}

QV_API int32_t CaptureOctets(QV_Capture* capture, int32_t line, int32_t direction, const uint8_t* octets,
                             uint32_t length) {
    last_refusal::clear();
    // An empty hand-over is allowed: octets may be NULL only when length is 0.
    if (capture == nullptr || line < 0 || static_cast<size_t>(line) >= capture->lines.size() ||
        (octets == nullptr && length > 0) || (direction != QV_CAPTURE_INBOUND && direction != QV_CAPTURE_OUTBOUND)) {
        last_refusal::note("capture or octets is NULL, no such line, or the direction is neither in (1) nor out (2)");
        return -1;
    }
    try {
        Line_Capture& captured = *capture->lines[static_cast<size_t>(line)];
        const std::span<const uint8_t> carried(octets, length);
        if (direction == QV_CAPTURE_INBOUND)
            captured.received(carried);
        else
            captured.sent(carried);
        // A failure the line recorded while writing is reported after the octets were handed over,
        // with its own text as the reason.
        if (const auto failure = captured.failure()) {
            last_refusal::note(*failure);
            return -1;
        }
        return 0;
    } catch (...) {
        last_refusal::note_current_exception();
        return -1;
    }
}

QV_API void CloseCapture(QV_Capture* capture) {
    last_refusal::clear();
    // Deleting NULL does nothing; the lines are destroyed before the file member they share, and
    // the pointer must not be used again.
    delete capture;
}
