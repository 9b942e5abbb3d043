// The exported C interface: each call forwards to the one engine object,
// turns any failure inside into the call's result code and leaves the reason
// of a refusal for GetLastRefusal.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <span>

#include "datalink/crc.h"
#include "engine/c_records.h"
#include "engine/c_text.h"
#include "engine/inside_engine.h"
#include "engine/last_refusal.h"
#include "engine/macro_calls.h"
#include "engine/quorvan_engine.h"
#include "ppp/ppp_codes.h"
#include "quorvan.h"

namespace {

// Shared by StartPPP and SendLCPRawMessage, which both answer 1 when the frame could not be
// written.
constexpr const char* kWriteFailed = "the write to the line failed";

// Maps a compiler result code to a refusal text; any code not listed, the fallback -1 included,
// gets the generic text.
const char* compile_refusal(int32_t result) {
    switch (result) {
    case QV_COMPILE_INPUT_NOT_OPENED: return "the MIB compiler cannot open the MIB file";
    case QV_COMPILE_OUTPUT_NOT_CREATED: return "the MIB compiler cannot create its output file";
    case QV_COMPILE_ERRORS_NOT_CREATED: return "the MIB compiler cannot create its error file";
    case QV_COMPILE_SCANNER_FAILED: return "the MIB compiler's scanner cannot start";
    case QV_COMPILE_PARSER_GAVE_UP: return "the MIB compiler's parser gave up";
    case QV_COMPILE_ERRORS_FOUND: return "the MIB modules have errors: the error file lists them";
    default: return "the MIB cannot be loaded";
    }
}

// Used as the explain step of both dial calls: a connected call gives no reason, every other
// result, the -1 fallback included, gives this text.
const char* call_refusal(int32_t dialled) { return dialled == QV_DIAL_CONNECTED ? nullptr : "the call was not connected"; }

// The one engine and the calls inside it. A call enters only while the
// engine is there and not closing; Shutdown closes it, ends the waits inside
// it, waits for the calls in progress to leave, and only then destroys it.
// A call that comes meanwhile answers as without an engine.
class Engine_Slot {
public:
    // Runs a call on the engine, or answers the fallback without one (or
    // when the call fails with an exception, whose message is kept as the
    // refusal's reason).
    template <typename Result, typename Call>
    Result run(Result fallback, Call call) noexcept {
        // Cleared first so that a reason left by an earlier call is never read as this call's.
        last_refusal::clear();
        // Entering counts the call in; close waits until every counted call has left, so the
        // engine is not destroyed under a running call.
        Quorvan* engine = enter();
        if (engine == nullptr) {
            last_refusal::note(last_refusal::kNoEngine);
            return fallback;
        }
        // Starts as the fallback so that a call that throws answers the fallback, with the
        // exception's message as the reason.
        Result result = fallback;
        try {
            // Marks this thread as inside a call while the call runs; Shutdown reads it through
            // Inside_Engine::now() to refuse from a callback.
            Inside_Engine inside;
            result = call(*engine);
        } catch (...) {
            last_refusal::note_current_exception();
        }
        // Reached on every path after a successful enter, since the try catches everything, so
        // each enter is matched by one leave.
        leave();
        return result;
    }

    // A snapshot only: the engine may close right after this answers.
    bool is_up() {
        std::lock_guard hold(mutex_);
        return engine_ && !closing_;
    }

    // Under the life-cycle lock.
    Quorvan& open() {
        std::lock_guard hold(mutex_);
        // A second Init keeps the engine already there rather than making a new one.
        if (!engine_) engine_ = std::make_unique<Quorvan>();
        return *engine_;
    }

    // Under the life-cycle lock.
    void close() noexcept {
        std::unique_ptr<Quorvan> closing;
        {
            std::unique_lock hold(mutex_);
            if (!engine_) return;
            // Set before the waits are cancelled: from here enter refuses new calls, while the
            // calls in progress are woken out of their waits and can leave.
            closing_ = true;
            engine_->cancel_waits();
            // The wait releases mutex_ while it sleeps, so that leave can take it to count a call
            // out and notify.
            idle_.wait(hold, [this] { return calls_ == 0; });
            // The engine is taken out under the lock but destroyed after it is released; a call
            // that arrives meanwhile finds engine_ empty and answers without an engine, which is
            // also why closing_ can already be reset here.
            closing = std::move(engine_);
            closing_ = false;
        }
        try {
            closing.reset();  // stops the receiver thread, saves the settings
        } catch (...) {
            last_refusal::note_current_exception();  // Shutdown still answers 0: the engine is gone
        }
    }

private:
    Quorvan* enter() {
        std::lock_guard hold(mutex_);
        if (!engine_ || closing_) return nullptr;
        ++calls_;
        return engine_.get();
    }

    void leave() {
        std::lock_guard hold(mutex_);
        // Only the call that brings the count to zero notifies, which is the one state close waits
        // for.
        if (--calls_ == 0) idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable idle_;  // the last call in progress left
    std::unique_ptr<Quorvan> engine_;  // guarded by mutex_
    int calls_ = 0;                    // guarded by mutex_
    bool closing_ = false;             // guarded by mutex_
};

// Held for the whole of Init and Shutdown, so that Shutdown cannot close the engine between Init's
// open and Init's own call into it.
std::mutex life_cycle;  // orders Init and Shutdown
// The one slot; it holds an engine only between a successful open and the next close.
Engine_Slot slot;

// A call whose fallback is its refusal: why says what the refusal means
// when nothing nearer the failure said it (nullptr: a getter whose
// fallback only means that there is no engine).
template <typename Result, typename Call>
Result on_engine(Result fallback, const char* why, Call call) noexcept {
    // The test is by value: any answer equal to the fallback, from the engine or from run, gets
    // why as its reason, so a call whose ordinary answer can equal the fallback passes nullptr.
    const Result result = slot.run(fallback, call);
    if (result == fallback && why != nullptr) last_refusal::note(why);
    return result;
}

// A call with refusals of its own: why(result) gives the reason, or
// nullptr when the result is no refusal.
template <typename Result, typename Call, typename Explain>
Result on_engine_explained(Result fallback, Call call, Explain why) noexcept {
    // why sees every result, the fallback from run included, and decides alone whether a reason is
    // noted.
    const Result result = slot.run(fallback, call);
    if (const char* reason = why(result)) last_refusal::note(reason);
    return result;
}

// A refusal before the call reaches the engine: a missing argument.
int32_t refused(const char* reason) noexcept {
    // Clears before noting so that only this reason stays, as run does for a call that reaches the
    // engine.
    last_refusal::clear();
    last_refusal::note(reason);
    return -1;
}

// Wraps a call with no result: fallback 0 and no why, so the only reasons left are a missing
// engine or an exception's message.
template <typename Call>
void on_engine_void(Call call) noexcept {
    on_engine(0, nullptr, [&](Quorvan& q) {
        call(q);
        return 0;
    });
}

// A port that could not be opened leaves its reason.
int32_t port_opened(const Quorvan& q, int32_t result) {
    // The engine's own port error is preferred; the generic text is used when it has none.
    if (result != 0) last_refusal::note(q.port_error().value_or("the port cannot be opened"));
    return result;
}

}  // namespace

bool engine_is_up() { return slot.is_up(); }

extern "C" {

QV_API int32_t Init(const char* port, uint16_t baud, char* /*buffer*/, int32_t role,
                    QV_DisplayCallback /*display*/, QV_StatusCallback /*status*/, int32_t /*value*/) {
    // The lock lives until the function returns, so the engine's Init also runs under it.
    std::lock_guard hold(life_cycle);
    try {
        // Making the engine can throw; the slot then stays empty and the reason is the
        // exception's.
        slot.open();
    } catch (...) {
        last_refusal::clear();
        last_refusal::note_current_exception();
        return -1;
    }
    // Init's buffer, callbacks and value are not used; the result is the engine's Init, with the
    // port's error as reason when it is not 0.
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return port_opened(q, q.Init(role, port, baud)); });
}

QV_API int32_t Shutdown(void) {
    // From inside a call (a callback the engine makes) Shutdown would wait for
    // that very call, or stop the receiver thread from itself.
    if (Inside_Engine::now()) return refused("Shutdown cannot run inside one of the engine's callbacks");
    last_refusal::clear();
    std::lock_guard hold(life_cycle);
    stop_macro_runs();  // a macro thread calls into the engine until it ends
    slot.close();
    // 0 also when there was no engine: close returns at once then.
    return 0;
}

QV_API int32_t CompileMIB(const char* mib_file, char* output_name, const char* error_file, int32_t compile_flag) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        const int32_t result = q.CompileMIB(mib_file, output_name, error_file, compile_flag);
        // The compiler's own error text is preferred over the generic text of the code.
        if (result != QV_COMPILE_OK) {
            const auto error = q.compile_error();
            last_refusal::note(error ? *error : compile_refusal(result));
        }
        return result;
    });
}

QV_API int32_t RunMIBCompiler(const char* mib_file, const char* output_file, const char* error_file) {
    // Here the reason comes from the result code alone.
    return on_engine_explained<int32_t>(
        -1, [&](Quorvan& q) { return q.RunMIBCompiler(mib_file, output_file, error_file); },
        [](int32_t result) { return result == QV_COMPILE_OK ? nullptr : compile_refusal(result); });
}

QV_API int32_t SetMibPath(const char* folders) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        q.SetMibPath(folders);
        return 0;
    });
}

QV_API char* GetCompileError(void) {
    return on_engine<char*>(nullptr, nullptr, [](Quorvan& q) -> char* {
        const auto text = q.compile_error();
        // No compile error gives NULL, which is no refusal since why is nullptr; a text is the
        // caller's to free().
        return text ? c_text(*text) : nullptr;
    });
}

QV_API int32_t WriteTreeFiles(void) {
    return on_engine<int32_t>(-1, "the tree files cannot be written: Mibi.out cannot be copied or read", [](Quorvan& q) { return q.WriteTreeFiles(); });
}

QV_API void SetAppInstance(void* instance) {
    on_engine_void([&](Quorvan& q) { q.SetAppInstance(instance); });
}

QV_API void* GetAppInstance(void) {
    return on_engine<void*>(nullptr, nullptr, [](Quorvan& q) { return q.GetAppInstance(); });
}

QV_API int32_t GetNodeInfo(const char* name, Node_Info* info) {
    // info is checked before the engine so a NULL record gets its own reason; on success the
    // answer is the node's result code from the facts, not a fixed 0.
    if (info == nullptr) return refused("info is NULL");
    return on_engine<int32_t>(-1, "no node has that name or OID", [&](Quorvan& q) {
        const auto facts = q.node_info(name);
        if (!facts) return -1;
        fill_node_info(*facts, *info);
        return facts->result;
    });
}

QV_API int32_t GetNodeDetails(const char* name, char** description, char** units, char** display_hint,
                              char** names) {
    if (description == nullptr || units == nullptr || display_hint == nullptr || names == nullptr)
        return refused("an out parameter is NULL");
    return on_engine<int32_t>(-1, "no node has that name or OID", [&](Quorvan& q) {
        const auto details = q.node_details(name);
        // No details gives -1, the fallback, so the reason is the one above; otherwise each of the
        // four texts is a separate copy for the caller to free().
        if (!details) return -1;
        *description = c_text(details->description);
        *units = c_text(details->units);
        *display_hint = c_text(details->display_hint);
        *names = c_text(details->names);
        return 0;
    });
}

QV_API void GetNodeObjects(const char* name, char** objects) {
    on_engine_void([&](Quorvan& q) {
        // A NULL out pointer, or a name with no objects, leaves *objects untouched and notes no
        // reason, since this call has no result.
        if (objects == nullptr) return;
        if (const auto text = q.node_objects(name)) *objects = c_text(*text);
    });
}

QV_API int32_t GetNextInstance(const char* name, char** next) {
    return on_engine<int32_t>(-1, "no instance follows that name, or the name is unknown", [&](Quorvan& q) {
        // A NULL next answers -1 without asking the engine, and gets the same reason as an unknown
        // name.
        const auto text = next != nullptr ? q.next_instance(name) : std::nullopt;
        if (!text) return -1;
        *next = c_text(*text);
        return 0;
    });
}

QV_API int32_t GetObjectIndex(const char* name, uint8_t* count, char** names, uint16_t* counts) {
    return on_engine<int32_t>(-1, "the name is unknown or is not a column of a table", [&](Quorvan& q) {
        // *names is the caller's buffer of QV_INDEX_NAMES_SIZE bytes that the names are appended
        // to; a NULL anywhere answers -1 with the unknown-name reason.
        if (count == nullptr || names == nullptr || *names == nullptr || counts == nullptr) return -1;
        const auto index = q.object_index(name, QV_MAX_INDEX_LEVELS);
        if (!index) return -1;
        fill_column_index(*index, *count, *names, counts);
        return 0;
    });
}

QV_API int32_t SetInstanceValue(const char* name, const char* value, int32_t /*mode*/) {
    // The fallback is the unknown-name code, so a missing engine or an exception answers as an
    // unknown name would; the mode is not used, and codes not listed, success among them, leave no
    // reason.
    return on_engine_explained<int32_t>(
        QV_SET_UNKNOWN_NAME, [&](Quorvan& q) { return q.SetInstanceValue(name, value); }, [](int32_t result) -> const char* {
            switch (result) {
            case QV_SET_UNKNOWN_NAME: return "no instance has that name";
            case QV_SET_BAD_VALUE: return "the value does not fit the object's syntax";
            case QV_SET_READ_ONLY: return "the object is read-only";
            default: return nullptr;
            }
        });
}

QV_API int32_t GetTreeListing(char** listing) {
    return on_engine<int32_t>(-1, "the object tree is empty: no MIB is loaded", [&](Quorvan& q) {
        const auto text = listing != nullptr ? q.tree_listing() : std::nullopt;
        if (!text) return -1;
        *listing = c_text(*text);
        return 0;
    });
}

QV_API int32_t GetDynObjList(int32_t number, char* names, char* owners, char* values, uint8_t* syntaxes,
                             int32_t* count) {
    return on_engine<int32_t>(-1, "the dynamic object number is outside 1..13, a pointer is NULL or a variable names no object of the tree", [&](Quorvan& q) {
        // A NULL buffer answers -1; otherwise the answer is the entry count, so a listing with no
        // entries answers 0 and is no refusal; each text buffer is QV_DYN_TEXT_SIZE bytes.
        if (names == nullptr || owners == nullptr || values == nullptr || syntaxes == nullptr || count == nullptr)
            return -1;
        const auto listing = q.dyn_obj_list(number, QV_MAX_DYN_ENTRIES);
        if (!listing) return -1;
        fill_dyn_obj_list(*listing, names, owners, values, syntaxes);
        *count = static_cast<int32_t>(listing->value_types.size());
        return *count;
    });
}

QV_API int32_t DynObjSync(Message_Request* request, QV_DisplayCallback display, QV_EditCallback edit) {
    // Every refusal of the engine's DynObjSync comes back as the same -1, so one reason lists all
    // its causes; only a NULL request is told apart.
    if (request == nullptr) return refused("request is NULL");
    return on_engine<int32_t>(-1, "the dynamic object cannot be written: an empty community, address 0, a number outside 1..13, an object count outside 1..26 or an object name not in the tree", [&](Quorvan& q) { return q.DynObjSync(*request, display, edit); });
}

QV_API int32_t DynObjKeepDefinition(const Message_Request* request) {
    if (request == nullptr) return refused("request is NULL");
    return on_engine<int32_t>(-1, "the definition is not kept: a field is past the limits of a .dyn file", [&](Quorvan& q) {
        // No record, from a count outside 0..QV_MAX_OBJECTS or a missing name, answers -1 with the
        // reason above.
        const auto record = dyn_obj_record_from(*request);
        return record ? q.keep_definition(*record) : -1;
    });
}

QV_API int32_t DynObjLoadFile(const char* path, QV_DisplayCallback display, QV_EditCallback edit) {
    return on_engine_explained<int32_t>(
        -1, [&](Quorvan& q) { return q.DynObjLoadFile(path, display, edit); }, [](int32_t result) -> const char* {
            // A positive answer is a count of refused records, not the fallback, so its reason is
            // noted here: two refused records answer 2 with the second text.
            if (result < 0) return "the dynamic object file is refused";
            return result > 0 ? "DynObjSync refused records of the file" : nullptr;
        });
}

QV_API int32_t DynObjSaveFile(const char* path) {
    return on_engine<int32_t>(-1, "the dynamic object file cannot be written", [&](Quorvan& q) { return q.DynObjSaveFile(path); });
}

QV_API int32_t CalcCrc(const uint8_t* buffer, uint16_t length, uint16_t* result) {
    if (result == nullptr || (buffer == nullptr && length > 0))
        return refused("result is NULL, or buffer is NULL with a length above 0");
    // The CRC needs nothing of the engine but still answers -1 when there is none; a NULL buffer
    // with length 0 makes an empty span.
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan&) {
        *result = CRC::calculate(std::span<const uint8_t>(buffer, length));
        return 0;
    });
}

QV_API int32_t StartReceiverThread(QV_DisplayCallback display, QV_StatusCallback status) {
    return on_engine<int32_t>(-1, "the receiver thread cannot be started", [&](Quorvan& q) { return q.StartReceiverThread(display, status); });
}

QV_API void SetReceiverHandle(void* handle) {
    on_engine_void([&](Quorvan& q) { q.SetReceiverHandle(handle); });
}

QV_API int32_t EncodeData(char** english, Message_Request* request, Encoded_Frame* first,
                          QV_DisplayCallback /*display*/, QV_EditCallback edit, const char* text1, const char* text2,
                          int32_t* frame_count, uint8_t keep) {
    if (request == nullptr || first == nullptr) return refused("request or first is NULL");
    // The display callback is not used; text1, text2, frame_count and keep go through to the
    // engine as given.
    return on_engine<int32_t>(-1, "the request cannot be encoded", [&](Quorvan& q) {
        return q.EncodeData(english, *request, *first, edit, text1, text2, frame_count, keep);
    });
}

QV_API int32_t SendData(Message_Request* request, QV_DisplayCallback display, QV_EditCallback edit, uint8_t keep) {
    if (request == nullptr) return refused("request is NULL");
    return on_engine<int32_t>(-1, "the request cannot be encoded or the line refused a frame", [&](Quorvan& q) { return q.SendData(*request, display, edit, keep); });
}

QV_API int32_t SendMsg(const uint8_t* buffer, uint16_t length) {
    return on_engine<int32_t>(-1, "the write to the line failed", [&](Quorvan& q) { return q.SendMsg(buffer, length); });
}

QV_API int32_t GetError(int32_t request_id, char** message, int32_t* status, int32_t* index) {
    // The fallback -2 keeps a missing engine apart from the engine's -1 (no outcome known); both
    // reach the caller as -1, but only the engine's gets the reason below.
    const int32_t result = on_engine<int32_t>(-2, nullptr, [&](Quorvan& q) {
        // *status goes in as well as out: its value is passed to error_outcome before an outcome
        // may overwrite it.
        const Quorvan::Error_Outcome outcome = q.error_outcome(request_id, status != nullptr ? *status : 0);
        if (outcome.error_status) {
            if (status != nullptr) *status = *outcome.error_status;
            if (index != nullptr) *index = *outcome.error_index;
        }
        // Allocated whenever the engine answered, even for an empty message, so the caller frees
        // it in each such case.
        if (message != nullptr) *message = c_text(outcome.message);
        return outcome.word;
    });
    if (result == -1) last_refusal::note("no outcome of that request is known");
    // Any answer but -2 is the engine's and goes back unchanged.
    if (result != -2) return result;
    if (message != nullptr) *message = nullptr;  // no engine: no outcome and no text
    return -1;
}

QV_API int32_t ClearErrorState(int32_t request_id) {
    return on_engine<int32_t>(-1, "the oldest outcome kept is not this request's", [&](Quorvan& q) { return q.ClearErrorState(request_id); });
}

QV_API int32_t GetResponseValue(int32_t request_id, char** value) {
    return on_engine<int32_t>(-1, "no outcome of that request is kept", [&](Quorvan& q) {
        const auto text = q.response_value(request_id);
        if (!text) return -1;
        // A NULL value still answers 0 when an outcome is kept.
        if (value != nullptr) *value = c_text(*text);
        return 0;
    });
}

QV_API int32_t SetParams(uint16_t baud, const char* port, int32_t time_out) {
    // Both setters go through port_opened, so a refused port leaves the engine's port error as the
    // reason.
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return port_opened(q, q.SetParams(baud, port, time_out)); });
}

QV_API int32_t SetRunParams(uint16_t baud, const char* port, int32_t time_out) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return port_opened(q, q.SetRunParams(baud, port, time_out)); });
}

QV_API void GetParams(uint16_t* baud, char* port, uint16_t* time_out) {
    on_engine_void([&](Quorvan& q) {
        const Quorvan::Params params = q.params();
        if (baud != nullptr) *baud = params.baud;
        if (time_out != nullptr) *time_out = params.time_out;
        // The caller's port buffer must hold QV_PORT_NAME_SIZE bytes; a longer name is cut and
        // always terminated.
        if (port != nullptr) copy_c_text(params.port, port, QV_PORT_NAME_SIZE);
    });
}

QV_API int32_t SetPortBaud(const char* port, uint16_t baud) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return port_opened(q, q.SetPortBaud(port, baud)); });
}

QV_API int32_t GetPort(void) {
    return on_engine<int32_t>(-1, "there is no line in use", [](Quorvan& q) { return q.GetPort(); });
}

QV_API void GetModes(int32_t* connection_type, int32_t* role) {
    on_engine_void([&](Quorvan& q) {
        const Quorvan::Modes modes = q.modes();
        if (connection_type != nullptr) *connection_type = modes.connection_type;
        if (role != nullptr) *role = modes.role;
    });
}

QV_API void SetModes(int32_t connection_type, int32_t role) {
    on_engine_void([&](Quorvan& q) { q.SetModes(connection_type, role); });
}

QV_API void SetFieldDeviceErrorMode(uint8_t extra_byte, uint8_t remove_byte, uint8_t change_byte,
                                    uint8_t edit_manually, uint8_t invalid_crc, uint8_t invalid_control,
                                    uint8_t invalid_address, uint8_t no_response, int32_t message_count) {
    Error_Mode mode;
    // Index i names the same switch here and in GetFieldDeviceErrorMode, so this list and out keep
    // one order.
    const uint8_t switches[kErrorSwitchCount] = {extra_byte,  remove_byte,     change_byte,     edit_manually,
                                                 invalid_crc, invalid_control, invalid_address, no_response};
    // Any nonzero byte turns the switch on: a 2 given here reads back as 1.
    for (size_t i = 0; i < kErrorSwitchCount; ++i) mode.switches[i] = switches[i] != 0;
    mode.message_count = message_count;
    on_engine_void([&](Quorvan& q) { q.SetFieldDeviceErrorMode(mode); });
}

QV_API int32_t SetFieldCommunity(const char* community) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        q.SetFieldCommunity(community);
        return 0;
    });
}

QV_API void GetFieldDeviceErrorMode(uint8_t* extra_byte, uint8_t* remove_byte, uint8_t* change_byte,
                                    uint8_t* edit_manually, uint8_t* invalid_crc, uint8_t* invalid_control,
                                    uint8_t* invalid_address, uint8_t* no_response, int32_t* message_count) {
    on_engine_void([&](Quorvan& q) {
        const Error_Mode mode = q.GetFieldDeviceErrorMode();
        uint8_t* out[kErrorSwitchCount] = {extra_byte,  remove_byte,     change_byte,     edit_manually,
                                           invalid_crc, invalid_control, invalid_address, no_response};
        for (size_t i = 0; i < kErrorSwitchCount; ++i)
            if (out[i] != nullptr) *out[i] = mode.switches[i] ? 1 : 0;
        if (message_count != nullptr) *message_count = mode.message_count;
    });
}

QV_API int32_t StartPPP(QV_DisplayCallback display) {
    // A result of 1 means the write to the line failed; other results leave no reason beyond
    // run's.
    return on_engine_explained<int32_t>(
        -1, [&](Quorvan& q) { return q.StartPPP(display); },
        [](int32_t result) { return result == 1 ? kWriteFailed : nullptr; });
}

QV_API int32_t Authenticate(QV_DisplayCallback display) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return q.Authenticate(display); });
}

QV_API int32_t DoPPPEventT(const char* event, int32_t /*argument*/, QV_DisplayCallback display) {
    return on_engine<int32_t>(-1, "no event is named: the text is NULL", [&](Quorvan& q) { return q.DoPPPEventT(event, display); });
}

QV_API int32_t SetPPPEvent(int32_t event) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return q.SetPPPEvent(event); });
}

QV_API int32_t SetPPPEventT(const char* event, int32_t /*argument*/) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) { return q.SetPPPEventT(event); });
}

QV_API int32_t SendLCPRawMessage(const char* name, char** frame, uint8_t identifier, QV_DisplayCallback display) {
    return on_engine_explained<int32_t>(
        -1,
        [&](Quorvan& q) {
            const auto packet = q.send_lcp_raw(name, identifier, display);
            if (!packet) return -1;
            if (frame != nullptr) *frame = c_text(packet->frame);
            // A packet built but not written answers 1 with its frame still handed back; no packet
            // answers -1.
            return packet->sent ? 0 : 1;
        },
        [](int32_t result) -> const char* {
            if (result == -1) return "the name chooses no LCP packet";
            return result == 1 ? kWriteFailed : nullptr;
        });
}

QV_API int32_t GetLinkState(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.GetLinkState(); });
}

QV_API int32_t GetLinkEvent(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.GetLinkEvent(); });
}

QV_API int32_t GetLinkPhase(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.GetLinkPhase(); });
}

QV_API char* GetLinkText(int32_t kind, int32_t value) {
    // The texts need no engine, so this call does not go through the slot and answers even before
    // Init.
    std::string_view text;
    switch (kind) {
    case QV_LINK_TEXT_STATE: text = state_name(value); break;
    case QV_LINK_TEXT_PHASE: text = phase_name(value); break;
    case QV_LINK_TEXT_EVENT: text = event_name(value); break;
    case QV_LINK_TEXT_LCP_PACKET:
        // An LCP code outside 1..kLcpCodeCount leaves the text empty: 0 gives an allocated empty
        // text, not a refusal.
        if (value >= 1 && value <= kLcpCodeCount) text = lcp_raw_name(static_cast<Lcp_Code>(value));
        break;
    // refused clears and notes the reason itself; its -1 is dropped in favour of NULL.
    default: refused("the kind is none of the QV_LINK_TEXT_ codes"); return nullptr;
    }
    // Cleared only once the kind is known good, so a bad kind's reason is not wiped.
    last_refusal::clear();
    try {
        return c_text(std::string(text));
    } catch (...) {
        last_refusal::note_current_exception();
        return nullptr;
    }
}

QV_API void GetLCPOptions(uint32_t* mru, char** map, uint32_t* authentication, uint32_t* quality, uint32_t* magic,
                          uint8_t* pfc, uint8_t* acfc, uint32_t* reserved, uint32_t* fcs_alternatives,
                          uint8_t* self_describing_pad, uint8_t* numbered_mode, uint8_t* callback, uint8_t* further) {
    on_engine_void([&](Quorvan& q) {
        const Lcp_Options options = q.GetLCPOptions();
        // Each number is written only through an out pointer the caller gave.
        const auto put = [](auto* out, auto value) {
            if (out != nullptr) *out = value;
        };
        put(mru, options.maximum_receive_unit);
        // The map text is allocated only when the caller asks for it, and is theirs to free().
        if (map != nullptr) *map = c_text(options.async_control_character_map);
        put(authentication, options.authentication_protocol);
        put(quality, options.quality_protocol);
        put(magic, options.magic_number);
        put(pfc, options.protocol_field_compression);
        put(acfc, options.address_control_field_compression);
        put(reserved, options.reserved);
        put(fcs_alternatives, options.fcs_alternatives);
        put(self_describing_pad, options.self_describing_pad);
        put(numbered_mode, options.numbered_mode);
        put(callback, options.callback);
        put(further, options.further_flag);
    });
}

QV_API void SetLCPOptions(uint32_t mru, const char* map, uint32_t authentication, uint32_t quality, uint32_t magic,
                          uint8_t pfc, uint8_t acfc, uint32_t reserved, uint32_t fcs_alternatives,
                          uint8_t self_describing_pad, uint8_t numbered_mode, uint8_t callback, uint8_t further) {
    on_engine_void([&](Quorvan& q) {
        Lcp_Options options;
        options.maximum_receive_unit = mru;
        // A NULL map is taken as an empty text.
        options.async_control_character_map = map != nullptr ? map : "";
        options.authentication_protocol = authentication;
        options.quality_protocol = quality;
        options.magic_number = magic;
        options.protocol_field_compression = pfc;
        options.address_control_field_compression = acfc;
        options.reserved = reserved;
        options.fcs_alternatives = fcs_alternatives;
        options.self_describing_pad = self_describing_pad;
        options.numbered_mode = numbered_mode;
        options.callback = callback;
        options.further_flag = further;
        q.SetLCPOptions(options);
    });
}

QV_API int32_t SetPPPInfo(const char* info) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        q.SetPPPInfo(info);
        return 0;
    });
}

QV_API int32_t GetPPPInfo(char** info) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        const std::string text = q.GetPPPInfo();
        // The answer is 0 whether or not info is given; the text is the caller's to free().
        if (info != nullptr) *info = c_text(text);
        return 0;
    });
}

QV_API void SetPPPRestartTimer(uint32_t milliseconds) {
    on_engine_void([&](Quorvan& q) { q.SetPPPRestartTimer(milliseconds); });
}

QV_API void APISetLinkEvent(void) {
    on_engine_void([](Quorvan& q) { q.APISetLinkEvent(); });
}

QV_API int32_t GetConnectionState(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.GetConnectionState(); });
}

QV_API int32_t SetLinkType(int32_t link) {
    return on_engine<int32_t>(-1, "the framing is neither PMPP (1) nor PPP (2)", [&](Quorvan& q) { return q.SetLinkType(link); });
}

QV_API int32_t GetLinkType(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.GetLinkType(); });
}

// ---- captures

QV_API int32_t StartCapture(const char* path) {
    if (path == nullptr) return refused("no capture file is given: the name is NULL");
    // A NULL path is refused before the engine; the refusal code is the fallback, with no reason
    // of its own beyond a missing engine or an exception.
    return on_engine<int32_t>(QV_CAPTURE_REFUSED, nullptr, [&](Quorvan& q) { return q.StartCapture(path); });
}

QV_API int32_t StopCapture(void) {
    return on_engine<int32_t>(QV_CAPTURE_REFUSED, nullptr, [](Quorvan& q) { return q.StopCapture(); });
}

// ---- dial-up on a Hayes modem

QV_API int32_t SetModemComm(const char* number, const char* /*unused*/) {
    // The second text is not used.
    return on_engine<int32_t>(-1, "no modem number is given: the text is NULL", [&](Quorvan& q) { return q.SetModemComm(number); });
}

QV_API int32_t GetModemComm(char** number) {
    if (number == nullptr) return refused("number is NULL");
    // An empty number still gives an allocated empty text for the caller to free().
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        *number = c_text(q.GetModemComm());
        return 0;
    });
}

QV_API int32_t DialupConnect(void) {
    return on_engine_explained<int32_t>(-1, [](Quorvan& q) { return q.DialupConnect(); }, call_refusal);
}

QV_API int32_t DialPPP(void) {
    // DialPPP makes the same engine call as DialupConnect and gives the same reason.
    return on_engine_explained<int32_t>(-1, [](Quorvan& q) { return q.DialupConnect(); }, call_refusal);
}

QV_API int32_t DialupHangUp(void) {
    return on_engine<int32_t>(-1, nullptr, [](Quorvan& q) { return q.DialupHangUp(); });
}

QV_API void SetModemNotice(QV_ModemNoticeCallback notice) {
    on_engine_void([&](Quorvan& q) { q.SetModemNotice(notice); });
}

QV_API int32_t SetModemOptions(const char* init_string, const char* dials_itself, int32_t wait_step_ms,
                               int32_t connect_waits, int32_t answer_waits, int32_t guard_time_ms) {
    return on_engine<int32_t>(-1, nullptr, [&](Quorvan& q) {
        q.SetModemOptions(init_string, dials_itself, wait_step_ms, connect_waits, answer_waits, guard_time_ms);
        return 0;
    });
}

QV_API char* GetPortError(void) {
    return on_engine<char*>(nullptr, nullptr, [](Quorvan& q) -> char* {
        const auto text = q.port_error();
        return text ? c_text(*text) : nullptr;
    });
}

QV_API char* GetLastRefusal(void) {
    // Answers without an engine too, so the reason for a no-engine refusal can still be read; the
    // copy is the caller's to free().
    try {
        return c_text(last_refusal::text());
    } catch (const std::bad_alloc&) {
        return nullptr;  // no room for a copy; the reason stays for the next try
    }
}

}  // extern "C"
