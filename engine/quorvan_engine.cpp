/*
 * Builds the engine's state and answers its start-up and MIB-query calls. The constructor creates
 * the configuration and gives the line its settings at once. Init then reseeds the line, empties
 * the request book, reloads the configuration and opens the configured or given connection. Every
 * change to the connection type, port, role, time-out or serial link goes through
 * settings_changed, which copies them into the line's receiver settings. The MIB queries return -1
 * when the MIB has no answer; otherwise they copy its text into C strings made by c_text.
 */
#include "engine/quorvan_engine.h"

#include <cctype>
#include <random>

#include "base/throwable.h"
#include "engine/c_records.h"
#include "engine/c_text.h"
#include "engine/last_refusal.h"
#include "engine/inside_engine.h"
#include "transport/net_endpoint.h"

// settings_changed reads ini_, so it can run here only because ini_ is built in the initializer.
// The line has a full set of settings even before Init.
Quorvan::Quorvan() : ini_(std::make_unique<IniFile>()) { settings_changed(); }

Quorvan::~Quorvan() = default;

// Example: "COM3" gives the number 3, and so "/dev/ttyS2". "COM", "COM0", "COM1a", or digits that
// would reach 100000 or more all fall through, and the name is returned unchanged. The bound keeps
// the number from overflowing.
std::string device_of_port(const std::string& name) {
    if (name.size() > 3 && name.compare(0, 3, "COM") == 0) {
        unsigned number = 0;
        bool digits = true;
        for (size_t i = 3; i < name.size() && digits; ++i) {
            digits = std::isdigit(static_cast<unsigned char>(name[i])) != 0 && number < 100000;
            number = number * 10 + static_cast<unsigned>(name[i] - '0');
        }
        if (digits && number >= 1) return "/dev/ttyS" + std::to_string(number - 1);
    }
    return name;
}

void Quorvan::settings_changed() {
    // The settings are built fresh from the configuration and serial_link_ each time, so the line
    // always receives a complete set.
    Receiver_Settings settings;
    settings.connection_type = connection_type();
    settings.port_name = ini_->port_name();
    settings.role = static_cast<Role>(ini_->role());
    settings.time_out_seconds = ini_->time_out();
    settings.serial_link = serial_link_;
    line_.set_settings(settings);
}

int32_t Quorvan::Init(int32_t role, const char* port, uint16_t baud) {
    // Not the clock: two stations started in the same second would send the
    // same CHAP challenges and make the same injection choices.
    line_.seed(std::random_device{}());
    // Requests left over from an earlier session stop waiting for answers.
    book_.clear();
    ini_->Load();  // a missing file keeps the current settings
    ini_->set_role(role);
    settings_changed();
    // This runs after Load, so the modem holds the number the file has.
    line_.modem().set_number(ini_->modem_number());
    if (port != nullptr && port[0] == '\0') return 0;  // a caller that does not use the line
    if (port != nullptr) {
        // A port given to Init is for this run: the saved configuration
        // (a modem, another port) stays as the file has it.
        const Connection_Type type = names_network_line(port) ? Connection_Type::network : Connection_Type::serial;
        ini_->set_connection_type(static_cast<int32_t>(type), IniFile::Keep::this_run);
        ini_->set_port_name(port, IniFile::Keep::this_run);
        if (baud != 0) ini_->set_baud(baud, IniFile::Keep::this_run);
        settings_changed();
    }
    // For a network connection, the port name is the endpoint, opened for the configured role. A
    // failure gives -1.
    if (connection_type() == Connection_Type::network)
        return line_.open_network(ini_->port_name(), static_cast<Role>(ini_->role())) ? 0 : -1;
    if (connection_type() == Connection_Type::modem) {
        // The modem is only told its device and baud here. Dialling waits for DialupConnect, so
        // this always returns 0.
        line_.use_modem(device_of_port(ini_->port_name()), ini_->baud());
        return 0;
    }
    // Any connection type other than network, modem or serial opens nothing and returns 0.
    if (connection_type() != Connection_Type::serial) return 0;
    return line_.open_serial_port(device_of_port(ini_->port_name()), ini_->baud()) ? 0 : -1;
}

int32_t Quorvan::StartReceiverThread(QV_DisplayCallback display, QV_StatusCallback status) {
    try {
        // The settings are refreshed so the thread starts with the current values, such as a link
        // type set after Init.
        settings_changed();
        Display to_display;
        // A null callback leaves the Display or Status_Report empty.
        if (display != nullptr)
            to_display = [display](const std::string& text) {
                Inside_Engine inside;
                display(text.c_str());
            };
        Status_Report to_status;
        if (status != nullptr)
            to_status = [status](const Line_Status& line) {
                Inside_Engine inside;
                // The three arguments after the port text are always passed as 0.
                status(static_cast<int32_t>(line.connection_type), static_cast<int32_t>(line.connection_state), line.link_state, line.link_phase,
                       line.port_text.c_str(), 0, 0, 0, line.seconds_remaining);
            };
        line_.start_receiver(mib_.stmf(), std::move(to_display), std::move(to_status));
        return 0;
    } catch (const Throwable& failure) {
        last_refusal::note(failure.message());
        return -1;
    }
}

int32_t Quorvan::GetNodeInfo(const char* name, Node_Info& info) const {
    const std::optional<Node_Facts> facts = mib_.node_facts(name);
    if (!facts) return -1;
    // A name the MIB does not know gives -1. Otherwise the record is filled and the facts' own
    // result is returned.
    fill_node_info(*facts, info);
    return facts->result;
}

int32_t Quorvan::GetNodeDetails(const char* name, char** description, char** units, char** display_hint,
                                char** names) const {
    const std::optional<Node_Details> details = mib_.node_details(name);
    if (!details) return -1;
    *description = c_text(details->description);
    *units = c_text(details->units);
    *display_hint = c_text(details->display_hint);
    *names = c_text(details->names);
    return 0;
}

void Quorvan::GetNodeObjects(const char* name, char** objects) const {
    if (objects == nullptr) return;
    // A null objects pointer, or a name with no text, leaves *objects untouched and reports no
    // failure.
    if (const auto text = mib_.node_objects(name)) *objects = c_text(*text);
}

int32_t Quorvan::GetNextInstance(const char* name, char** next) const {
    if (next == nullptr) return -1;
    const auto text = mib_.next_instance(name);
    if (!text) return -1;
    *next = c_text(*text);
    return 0;
}

int32_t Quorvan::GetObjectIndex(const char* name, uint8_t* count, char** names, uint16_t* counts) const {
    // names must already point at the caller's buffer. The index is capped at QV_MAX_INDEX_LEVELS
    // levels.
    if (count == nullptr || names == nullptr || *names == nullptr || counts == nullptr) return -1;
    const auto index = mib_.column_index(name, QV_MAX_INDEX_LEVELS);
    if (!index) return -1;
    fill_column_index(*index, *count, *names, counts);
    return 0;
}

int32_t Quorvan::GetTreeListing(char** listing) const {
    if (listing == nullptr) return -1;
    const auto text = mib_.tree_listing();
    if (!text) return -1;
    *listing = c_text(*text);
    return 0;
}

int32_t Quorvan::GetDynObjList(int32_t number, char* names, char* owners, char* values, uint8_t* syntaxes,
                               int32_t* count) const {
    if (names == nullptr || owners == nullptr || values == nullptr || syntaxes == nullptr || count == nullptr)
        return -1;
    // At most QV_MAX_DYN_ENTRIES rows are listed. The count written and the value returned both
    // equal the number of value types.
    const auto listing = mib_.dyn_obj_list(number, QV_MAX_DYN_ENTRIES);
    if (!listing) return -1;
    fill_dyn_obj_list(*listing, names, owners, values, syntaxes);
    *count = static_cast<int32_t>(listing->value_types.size());
    return *count;
}
