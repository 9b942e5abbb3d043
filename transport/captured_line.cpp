#include "transport/captured_line.h"

#include <utility>

void Captured_Line::start(std::shared_ptr<Line_Capture> capture) {
    std::lock_guard hold(mutex_);
    if (capture) tell_line(*capture);
    capture_ = std::move(capture);
}

void Captured_Line::name_line(const std::string& name, bool station_is_agent) {
    std::lock_guard hold(mutex_);
    name_ = name;
    station_is_agent_ = station_is_agent;
    if (capture_) tell_line(*capture_);
}

void Captured_Line::tell_line(Line_Capture& capture) const {
    capture.use_line(line_.link() == Link_Type::none ? Line_Kind::datagrams : Line_Kind::frames, name_,
                     station_is_agent_);
}

std::shared_ptr<Line_Capture> Captured_Line::capture() const {
    std::lock_guard hold(mutex_);
    return capture_;
}

Read_Outcome Captured_Line::read(std::span<uint8_t> buffer, size_t& count) {
    const size_t before = count;
    const Read_Outcome outcome = line_.read(buffer, count);
    if (outcome == Read_Outcome::octets && count > before)
        if (const std::shared_ptr<Line_Capture> capture = this->capture())
            capture->received(buffer.subspan(before, count - before));
    return outcome;
}

// Captured before it goes out: once the peer has the frame, the capture holds
// it too, even when this run is killed at once (a write that then fails is
// reported on the display).
bool Captured_Line::write(std::span<const uint8_t> octets) {
    if (const std::shared_ptr<Line_Capture> capture = this->capture()) capture->sent(octets);
    return line_.write(octets);
}
