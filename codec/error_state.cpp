/*
 * Keeps one outcome record per request in a list guarded by one mutex. The sender appends a record
 * for each id, and the receiver ORs flag bits into it, stores status and response value, then
 * marks it complete or timed out. Readers get copies or an error word. Every public method takes
 * mutex_, and the *_locked helpers assume the caller already holds it. clear, mark_complete,
 * mark_timed_out, finish, remove and cancel_waits notify changed_, which wait_for_error_word
 * sleeps on.
 */
#include "codec/error_state.h"

#include <algorithm>

void Error_State_List::append(int32_t request_id, bool keep) {
    std::lock_guard hold(mutex_);
    Error_State record;
    record.request_id = request_id;
    record.keep = keep;
    // Duplicates are not checked. Lookups match the first record with an id, so a second record
    // with the same id is reached only after the first is gone.
    records_.push_back(std::move(record));
}

void Error_State_List::clear() {
    std::lock_guard hold(mutex_);
    records_.clear();
    changed_.notify_all();
}

bool Error_State_List::empty() const {
    std::lock_guard hold(mutex_);
    return records_.empty();
}

Error_State* Error_State_List::find_locked(int32_t request_id) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const Error_State& r) { return r.request_id == request_id; });
    // The pointer is into a std::list node. Nodes do not move when other records are added or
    // erased, but it is used only while the lock is held.
    return it == records_.end() ? nullptr : &*it;
}

const Error_State* Error_State_List::find_locked(int32_t request_id) const {
    // The const overload reuses the non-const search and does not modify anything.
    return const_cast<Error_State_List*>(this)->find_locked(request_id);
}

std::optional<Error_State> Error_State_List::find(int32_t request_id) const {
    std::lock_guard hold(mutex_);
    const Error_State* record = find_locked(request_id);
    if (record == nullptr) return std::nullopt;
    // A copy, so the caller can read it after the lock is released.
    return *record;
}

void Error_State_List::record_flag(int32_t request_id, Error_Class error_class, uint32_t bit) {
    std::lock_guard hold(mutex_);
    Error_State* record = find_locked(request_id);
    if (record == nullptr) return;
    // Message maps to word 0, Object to word 1, and any other class to word 2.
    const int word = error_class == Error_Class::Message ? 0 : error_class == Error_Class::Object ? 1 : 2;
    record->words[word] |= bit;
}

void Error_State_List::record_status(int32_t request_id, int32_t status, int32_t index) {
    std::lock_guard hold(mutex_);
    if (Error_State* record = find_locked(request_id)) {
        record->error_status = status;
        record->error_index = index;
    }
}

void Error_State_List::record_response_value(int32_t request_id, const std::string& text) {
    std::lock_guard hold(mutex_);
    // With an empty list, nothing changes.
    if (Error_State* record = find_locked(request_id))
        record->response_value = text;
    else if (!records_.empty())
        records_.back().response_value.clear();
}

void Error_State_List::mark_complete(int32_t request_id) {
    std::lock_guard hold(mutex_);
    if (Error_State* record = find_locked(request_id)) record->complete = true;
    // This notifies even without a record, so a waiter on an absent id wakes, finds no record and
    // returns kUnknown.
    changed_.notify_all();
}

void Error_State_List::mark_timed_out(int32_t request_id) {
    std::lock_guard hold(mutex_);
    if (Error_State* record = find_locked(request_id)) {
        record->timed_out = true;
        record->words[0] |= NoResponse;
        record->complete = true;
    }
    changed_.notify_all();
}

int32_t Error_State_List::error_word(int32_t request_id) const {
    std::lock_guard hold(mutex_);
    return error_word_locked(request_id);
}

int32_t Error_State_List::wait_for_error_word(int32_t request_id, std::chrono::milliseconds limit) const {
    std::unique_lock hold(mutex_);
    int32_t word = kUnknown;
    // No record (an id never given, or cleared) will never get an outcome.
    changed_.wait_for(hold, limit, [&] {
        // The predicate runs before any sleep, so a known outcome returns at once. word keeps the
        // value from the last check, so when limit passes without an outcome, kUnknown is
        // returned.
        return (word = error_word_locked(request_id)) != kUnknown || waits_cancelled_ ||
               find_locked(request_id) == nullptr;
    });
    return word;
}

void Error_State_List::cancel_waits() {
    std::lock_guard hold(mutex_);
    waits_cancelled_ = true;
    changed_.notify_all();
}

int32_t Error_State_List::error_word_locked(int32_t request_id) const {
    const Error_State* record = find_locked(request_id);
    // An incomplete record gives kUnknown even when flags are already set.
    if (record == nullptr || !record->complete) return kUnknown;
    if (record->timed_out) return NoResponse;
    // The words are summed: {4, 0, 1} gives 5.
    return static_cast<int32_t>(record->flags());
}

void Error_State_List::finish(int32_t request_id) {
    std::lock_guard hold(mutex_);
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const Error_State& r) { return r.request_id == request_id; });
    // A kept record stays until remove or clear. Waiters are notified either way.
    if (it != records_.end() && !it->keep) records_.erase(it);
    changed_.notify_all();
}

void Error_State_List::remove(int32_t request_id) {
    std::lock_guard hold(mutex_);
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const Error_State& r) { return r.request_id == request_id; });
    if (it != records_.end()) records_.erase(it);
    changed_.notify_all();
}

bool Error_State_List::clear_oldest(int32_t request_id) {
    std::lock_guard hold(mutex_);
    // Only the front record is checked. A matching id further back is left in place and the call
    // returns false, without notifying waiters.
    if (records_.empty() || records_.front().request_id != request_id) return false;
    records_.pop_front();
    return true;
}
