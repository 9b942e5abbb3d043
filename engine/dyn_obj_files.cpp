// The saved dynamic object definitions of the working directory, kept in
// the file DynObjTable.dyn: what the CLI and the windows save to and load
// from a ".dyn" file of the user's choosing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dynobj/dyn_file.h"
#include "engine/last_refusal.h"
#include "engine/quorvan_engine.h"

namespace {

constexpr const char* kSavedFile = "DynObjTable.dyn";
constexpr const char* kSyncRefused = "Error in DynObjSync()!";

Dyn_Obj_Records saved_records() {
    Dyn_Obj_Records records;
    if (!std::filesystem::exists(kSavedFile)) return records;
    for (Dyn_Obj_Record& record : load_dyn_file(kSavedFile)) records[record.number] = std::move(record);
    return records;
}

void show(QV_DisplayCallback display, const std::string& text) {
    if (display != nullptr) display(text.c_str());
}

}  // namespace

int32_t Quorvan::keep_definition(const Dyn_Obj_Record& record) {
    try {
        Dyn_Obj_Records records = saved_records();
        records[record.number] = record;
        save_dyn_file(kSavedFile, records);  // checks the record's limits first
    } catch (const Dyn_File_Exception& failure) {
        last_refusal::note(failure.message());
        return -1;
    }
    return 0;
}

int32_t Quorvan::DynObjLoadFile(const char* path, QV_DisplayCallback display, QV_EditCallback edit) {
    if (path == nullptr) return -1;
    std::vector<Dyn_Obj_Record> loaded;
    Dyn_Obj_Records records;
    try {
        loaded = load_dyn_file(path);
        records = saved_records();
    } catch (const Dyn_File_Exception& failure) {
        last_refusal::note(failure.message());
        show(display, failure.message());
        return -1;
    }
    int32_t refused = 0;
    std::string protocol = QV_PROTOCOL_SNMP, class_name = QV_CLASS_B, no_owner;
    for (const Dyn_Obj_Record& record : loaded) {
        records[record.number] = record;
        // The owner stays in the saved definition; the device's owner rows get
        // the empty text.
        std::string community = record.community;
        std::vector<std::string> names = record.names;
        Message_Request request{};
        request.protocol = protocol.data();
        request.class_name = class_name.data();
        request.community = community.data();
        request.address = record.address;
        request.group_address = record.group ? 1 : 0;
        request.edit_byte_stream = record.edit ? 1 : 0;
        request.dyn_obj_number = record.number;
        request.object_count = static_cast<int32_t>(names.size());
        for (size_t k = 0; k < names.size(); ++k) request.object_names[k] = names[k].data();
        request.values[0] = no_owner.data();
        if (DynObjSync(request, display, edit) != 0) {
            show(display, kSyncRefused);
            ++refused;
        } else {
            // The device has taken the record in before the next one goes;
            // a last Set that timed out, could not go or was refused leaves
            // the definition unwritten, and is said so (the caller counts
            // these lines: the result stays the count DynObjSync refused).
            const Error_Outcome outcome = error_outcome(request.request_id, 0);
            ClearErrorState(request.request_id);
            if (outcome.word != 0 || outcome.error_status.value_or(0) != 0) {
                show(display, "Dynamic object " + std::to_string(record.number) + QV_TEXT_DYNOBJ_NOT_WRITTEN +
                                  (outcome.message.empty() ? std::string("no outcome of its Sets is known")
                                                           : outcome.message));
            }
        }
    }
    try {
        save_dyn_file(kSavedFile, records);
    } catch (const Dyn_File_Exception& failure) {
        last_refusal::note(failure.message());
        show(display, failure.message());
        return -1;
    }
    return refused;
}

int32_t Quorvan::DynObjSaveFile(const char* path) {
    if (path == nullptr) return -1;
    try {
        save_dyn_file(path, saved_records());
    } catch (const Dyn_File_Exception& failure) {
        last_refusal::note(failure.message());
        return -1;
    }
    return 0;
}
