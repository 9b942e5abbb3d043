/*
 * Line is the station's transport: it owns the serial port, the switched line port, the modem, the
 * data link, the station, the field device and the receiver thread that reads through them. Each
 * change of port follows the same order: suspend the receiver thread, detach and close the old
 * port, open the new one, then resume. When a change is refused, the serial port remembered in
 * serial_in_use_ is reopened if there is one. The reason for the last refusal is kept in
 * port_error_ under its own mutex. Modem notices go to a prompt or display copied under
 * modem_notice_mutex_.
 */
#include "engine/line.h"

#include <mutex>

#include "base/process_locks.h"
#include "base/throwable.h"
#include "engine/request_book.h"
#include "transport/net_endpoint.h"
#include "transport/serial_line.h"
#include "transport/socket_line.h"

// The receiver works over the station, the data link, the field device and the book's outstanding
// requests and errors. The PPP framer is attached for the ppp link type, and the receiver thread
// is given the modem calls.
Line::Line(Request_Book& book)
    : receiver_(station_, data_link_, field_device_, book.outstanding(), book.errors()) {
    data_link_.attach(Link_Type::ppp, ppp_.framer());
    receiver_.set_ppp(&ppp_);
    receiver_thread_.set_call_line(&modem_calls_);
}

Line::~Line() {
    // A call is hung up properly while the thread still runs; a wait for a
    // call is cut short so the thread stops at once.
    if (modem_.connected())
        hang_up();
    else
        modem_.cancel();
    // The receiver thread is stopped before either port closes, since it reads through captured_,
    // which wraps line_port_.
    receiver_thread_.stop();
    line_port_.close();
    serial_port_.close();
}

bool Line::use_serial_port(const std::string& name, uint16_t baud, std::string& failure) {
    // The switched line lets go of the serial port before it is closed and reopened. On failure it
    // stays detached, so the caller has no line until one is reopened.
    line_port_.use(nullptr);
    try {
        serial_port_.close();
        // 8 data bits, no parity and 1 stop bit.
        serial_port_.open(name, baud, 8, 'N', 1);
        serial_port_.set_dtr(true);
        serial_port_.set_rts(true);
        serial_port_.set_timeouts();
        line_port_.use(std::make_unique<Serial_Line>(serial_port_, name, baud));
        captured_.name_line(name, false);
        return true;
    } catch (const Throwable& refused) {
        // The port's own reason (in use, missing, not a terminal) before
        // the exception's general one.
        const std::string reason = serial_port_.open_failure();
        // The port's reason is read before this close, and the port is left closed on failure.
        serial_port_.close();
        // When the port gives no reason of its own (empty text), the exception's message is used
        // instead.
        failure = reason.empty() ? refused.message() : reason;
        return false;
    }
}

bool Line::open_serial_port(const std::string& name, uint16_t baud) {
    // The thread is held so it never reads the line port while the port is swapped.
    receiver_thread_.suspend();
    std::string failure;
    const bool opened = use_serial_port(name, baud, failure);
    if (opened) {
        // Only a port that actually opened becomes the fallback for later refused changes.
        serial_in_use_ = Serial_In_Use{name, baud};
    } else if (serial_in_use_) {
        // The port that was in use goes on serving.
        std::string ignored;
        // The fallback's own failure is ignored. If it cannot be reopened it is forgotten, so
        // later refusals do not retry it.
        if (!use_serial_port(serial_in_use_->name, serial_in_use_->baud, ignored)) serial_in_use_.reset();
    }
    {
        // This is set after the fallback attempt, so port_error_ names the requested port's
        // failure, not the fallback's.
        std::lock_guard hold(port_error_mutex_);
        if (opened)
            port_error_.reset();
        else
            port_error_ = failure;
    }
    receiver_thread_.resume();
    return opened;
}

std::optional<std::string> Line::port_error() const {
    std::lock_guard hold(port_error_mutex_);
    return port_error_;
}

bool Line::open_network(const std::string& port_text, Role role) {
    const std::optional<Net_Endpoint> endpoint = parse_endpoint(port_text);
    receiver_thread_.suspend();
    // The serial port closes before the network is tried. If the network is refused, the fallback
    // below reopens it.
    line_port_.use(nullptr);
    serial_port_.close();
    std::string failure;
    // A port text that does not parse gives no line and leaves failure empty. In that case the
    // branch below leaves port_error_ at its previous value.
    std::unique_ptr<Line_Port> line = endpoint ? open_socket_line(*endpoint, role, failure) : nullptr;
    const bool opened = line != nullptr;
    {
        // Why, for the caller: a port in use, a host that cannot be reached.
        std::lock_guard hold(port_error_mutex_);
        if (opened)
            port_error_.reset();
        else if (!failure.empty())
            port_error_ = failure;
    }
    if (opened) {
        line_port_.use(std::move(line));
        captured_.name_line(port_text, role == Role::field);
        // A network line replaces the serial fallback, so a later refused change leaves no line at
        // all.
        serial_in_use_.reset();
    } else if (serial_in_use_) {
        std::string ignored;
        if (!use_serial_port(serial_in_use_->name, serial_in_use_->baud, ignored)) serial_in_use_.reset();
    }
    receiver_thread_.resume();
    return opened;
}

// For example, network gives whatever link the socket line carries, and any other connection type
// (the modem) gives ppp.
Link_Type Line::link(Connection_Type connection) const {
    switch (connection) {
        case Connection_Type::serial: return Link_Type::pmpp;
        case Connection_Type::network: return line_port_.link();
        default: return Link_Type::ppp;
    }
}

void Line::start_receiver(const STMF& stmf, Display display, Status_Report status) {
    {
        std::lock_guard hold(modem_notice_mutex_);
        display_ = display;
    }
    receiver_.set_stmf(&stmf);
    receiver_thread_.start(std::move(display), std::move(status), captured_);
    // The handle is kept as a void pointer for the C interface; set_receiver_handle can replace
    // it.
    receiver_handle_ = reinterpret_cast<void*>(receiver_thread_.handle());
}

std::optional<Sent_Frame> Line::frame(Link_Type link, std::span<const uint8_t> information, int32_t address,
                                      int32_t group, std::string_view class_name) const {
    // The data link is shared with the receiver, which was built over data_link_, so encoding
    // takes the link lock.
    std::lock_guard hold(link_lock());
    return data_link_.encode(link, information, address, group, class_name);
}

void Line::use_modem(const std::string& device, uint16_t baud) {
    receiver_thread_.suspend();
    line_port_.use(nullptr);
    serial_port_.close();
    // Choosing the modem drops the serial fallback, so a refused open afterwards has nothing to
    // return to.
    serial_in_use_.reset();
    modem_.set_port(device, baud);
    line_port_.use(std::make_unique<Modem_Line>(modem_));
    captured_.name_line(device, false);
    receiver_thread_.resume();
}

bool Line::dial() {
    const bool up = modem_.dial();
    // connection_state_ is atomic because the receiver thread, which was handed it, reads it while
    // this runs.
    connection_state_ = up ? Connection_State::connected : Connection_State::not_connected;
    return up;
}

void Line::hang_up() {
    modem_.hang_up();
    connection_state_ = Connection_State::not_connected;
}

void Line::cancel_modem() {
    // A connected call is left for the orderly hang-up.
    if (!modem_.connected()) modem_.cancel();
}

void Line::set_modem_prompt(Modem_Prompt prompt) {
    std::lock_guard hold(modem_notice_mutex_);
    modem_prompt_ = std::move(prompt);
}

void Line::show_modem_notice(const std::string& title, const std::string& text) {
    Modem_Prompt prompt;
    Display display;
    {
        std::lock_guard hold(modem_notice_mutex_);
        // Both callbacks are copied under the mutex, so set_modem_prompt or start_receiver may
        // replace them while a notice is being shown.
        prompt = modem_prompt_;
        display = display_;
    }
    // The prompt may wait for the user: it is called without the display lock.
    if (prompt) {
        prompt(title, text);
    } else if (display) {
        // The process-wide display lock keeps this output from mixing with other writers to the
        // display.
        std::lock_guard hold(display_lock());
        display(text);
    }
}
