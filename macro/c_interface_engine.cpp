/*
 * Adapts the macro engine interface to the station's C interface. Text output and prompts go
 * through the callbacks handed to the constructor. Requests, outcomes, errors and checksums go to
 * the C calls, and node queries go to the quorvan helpers. request_stop, sleep and beep share the
 * mutex, the condition variable and the stop flag, so a stop cuts short any pause in progress, and
 * the interpreter polls stop_requested between statements.
 */
#include "macro/c_interface_engine.h"

#include "macro/macro_stop.h"
#include "macro/macro_texts.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quorvan.hpp"

using quorvan::Engine_Text;

void C_Interface_Engine::request_stop() {
    {
        // The flag is set under the mutex that sleep waits on, so a sleeper cannot check the flag,
        // miss the change and then block for its full time.
        std::lock_guard hold(mutex_);
        stop_ = true;
    }
    woken_.notify_all();
}

void C_Interface_Engine::output(std::string_view text) {
    if (display_ == nullptr) return;
    // The callback takes a C string, and a string_view need not end in a null, so the text is
    // copied first.
    const std::string copy(text);
    display_(copy.c_str());
}

std::optional<std::string> C_Interface_Engine::user_input(std::string_view prompt) {
    // Without an input callback the prompt simply gets no answer, and the run is not stopped.
    if (user_input_ == nullptr) return std::nullopt;
    const std::string copy(prompt);
    Engine_Text answer;
    // A non-zero return from the host's callback ends the run with a Macro_Stop instead of giving
    // an empty answer.
    if (user_input_(answer.out(), copy.c_str()) != 0) throw Macro_Stop(macro_text::kNoAnswer);
    return answer.optional();
}

int32_t C_Interface_Engine::send_data(Message_Request& request) { return SendData(&request, display_, edit_, 1); }

// GetError waits, on the list of outcomes, until the receiver has recorded
// this request's outcome (its response handled or its time-out), or the
// station's time-out and a second have passed.
void C_Interface_Engine::wait_for_outcome(int32_t request_id) {
    quorvan::outcome(request_id);
}

int32_t C_Interface_Engine::get_error(int32_t request_id, std::string& message, int32_t& status, int32_t& index) {
    Engine_Text text;
    const int32_t result = GetError(request_id, text.out(), &status, &index);
    message = text.str();
    return result;
}

int32_t C_Interface_Engine::get_response_value(int32_t request_id, std::string& value) {
    Engine_Text text;
    const int32_t result = GetResponseValue(request_id, text.out());
    value = text.str();
    return result;
}

int32_t C_Interface_Engine::clear_error_state(int32_t request_id) { return ClearErrorState(request_id); }

std::string C_Interface_Engine::last_refusal() { return quorvan::last_refusal(); }

int32_t C_Interface_Engine::calc_crc(const std::vector<uint8_t>& bytes, uint16_t& crc) {
    // An empty vector's data() may be null, so CalcCrc gets the address of a zero byte instead,
    // with a length of 0.
    static const uint8_t kNothing = 0;
    return CalcCrc(bytes.empty() ? &kNothing : bytes.data(), static_cast<uint16_t>(bytes.size()), &crc);
}

int32_t C_Interface_Engine::get_node_info(const std::string& name, Node_Record& record) {
    auto node = quorvan::node_info(name.c_str());
    // When no node is found, the record is left untouched.
    if (!node) return QV_NODE_NOT_FOUND;
    record.syntax = std::move(node->syntax);
    record.access = std::move(node->access);
    record.status = std::move(node->status);
    record.description = std::move(node->further);
    record.oid = std::move(node->oid);
    record.value = std::move(node->value);
    record.value_type = node->value_type;
    record.timestamp = std::move(node->instance);
    record.name = std::move(node->name);
    record.neg_lower = node->neg_lower;
    record.neg_upper = node->neg_upper;
    record.lower = node->lower;
    record.upper = node->upper;
    // The record is filled whatever result code the node carries, and that code is returned as it
    // is.
    return node->result;
}

std::optional<std::string> C_Interface_Engine::get_node_objects(const std::string& name) {
    return quorvan::node_objects(name.c_str());
}

std::optional<std::string> C_Interface_Engine::get_next_instance(const std::string& name) {
    return quorvan::next_instance(name.c_str());
}

// The terminal's bell stands for the speaker; the call lasts as long as the tone would.
void C_Interface_Engine::beep(int32_t /*frequency*/, int32_t milliseconds) {
    if (isatty(STDERR_FILENO) == 1) {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &bell, 1);
    }
    sleep(milliseconds);
}

void C_Interface_Engine::sleep(int32_t milliseconds) {
    // A zero or negative time returns at once, without taking the lock.
    if (milliseconds <= 0) return;
    std::unique_lock hold(mutex_);
    // The wait ends early when request_stop sets the flag. The predicate also covers spurious
    // wakeups and a stop that was set before the wait began.
    woken_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return stop_.load(); });
}
