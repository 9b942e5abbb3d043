/*
 * Keeps two lists in step for each request id: the outstanding list, which the receiver matches
 * responses against, and the error-state list, which holds each outcome. Entering adds to both
 * lists and withdrawing removes from both, so a request is not left behind in only one of them.
 */
#include "engine/request_book.h"

void Request_Book::clear() {
    outstanding_.clear();
    errors_.clear();
}

void Request_Book::enter(int32_t request_id, std::shared_ptr<Message_Content> message, bool keep) {
    errors_.append(request_id, keep);
    outstanding_.append(std::move(message));
}

void Request_Book::withdraw(int32_t request_id) {
    outstanding_.remove(request_id);
    errors_.remove(request_id);
}

void Request_Book::stamp_sent(int32_t request_id) { outstanding_.stamp(request_id, steady_milliseconds()); }

// The request leaves the outstanding list, so no response is matched to it. It is then marked
// complete and finished, so a caller waiting for its outcome is answered without waiting.
void Request_Book::settle_unanswered(int32_t request_id) {
    outstanding_.remove(request_id);
    errors_.mark_complete(request_id);
    errors_.finish(request_id);
}

Request_Outcome Request_Book::outcome(int32_t request_id, std::chrono::milliseconds limit) const {
    Request_Outcome outcome;
    outcome.word = errors_.wait_for_error_word(request_id, limit);
    // When the wait ends with kUnknown, for example because the limit passed, the error status and
    // index stay empty.
    if (outcome.word != Error_State_List::kUnknown) {
        if (const auto record = errors_.find(request_id)) {
            outcome.error_status = record->error_status;
            outcome.error_index = record->error_index;
        }
    }
    return outcome;
}

std::optional<std::string> Request_Book::response_value(int32_t request_id) const {
    const auto record = errors_.find(request_id);
    if (!record) return std::nullopt;
    return record->response_value;
}
