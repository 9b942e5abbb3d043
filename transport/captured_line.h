// The line as the sender and the receiver thread use it, with every octet
// written and read copied to a capture while one runs: the one place where
// the station's traffic meets the capture file, in both directions.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "capture/line_capture.h"
#include "transport/line_port.h"

class Captured_Line final : public Line_Port {
public:
    explicit Captured_Line(Line_Port& line) : line_(line) {}

    // Captures from now on into the capture (one running before is ended).
    void start(std::shared_ptr<Line_Capture> capture);
    // Ends the capture, if one runs; its file is complete when the last
    // thread writing to it lets it go.
    void stop() { start(nullptr); }
    // The line in use from now on and what names it in the capture (a
    // device or an endpoint); on UDP, whether the station is the agent.
    void name_line(const std::string& name, bool station_is_agent);

    int handle() const override { return line_.handle(); }
    Read_Outcome read(std::span<uint8_t> buffer, size_t& count) override;
    bool write(std::span<const uint8_t> octets) override;
    void close() override { line_.close(); }
    Link_Type link() const override { return line_.link(); }
    std::string take_notice() override { return line_.take_notice(); }
    std::string hang_up() override { return line_.hang_up(); }
    bool reopen() override { return line_.reopen(); }

private:
    std::shared_ptr<Line_Capture> capture() const;
    void tell_line(Line_Capture& capture) const;  // mutex_ held

    Line_Port& line_;
    mutable std::mutex mutex_;
    std::shared_ptr<Line_Capture> capture_;  // guarded by mutex_
    std::string name_ = "line";             // guarded by mutex_
    bool station_is_agent_ = false;          // guarded by mutex_
};
