/*
 * quorvan.hpp - a C++ face over quorvan.h for the station's front ends,
 * header-only: texts the engine allocates are owned and freed here, a
 * request owns its strings and yields the C record, nodes and outcomes are
 * values, and the error flags are a typed set. Every call still goes through
 * the C interface underneath.
 */
#ifndef QUORVAN_HPP
#define QUORVAN_HPP

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvan.h"

namespace quorvan {

// A text the engine allocated for the caller, freed when it goes.
class Engine_Text {
public:
    Engine_Text() = default;
    explicit Engine_Text(char* text) : text_(text) {}
    ~Engine_Text() { std::free(text_); }
    Engine_Text(Engine_Text&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    Engine_Text& operator=(Engine_Text&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    Engine_Text(const Engine_Text&) = delete;
    Engine_Text& operator=(const Engine_Text&) = delete;

    // For a char ** out parameter: frees what is held and lends the slot.
    char** out() {
        std::free(std::exchange(text_, nullptr));
        return &text_;
    }
    char* get() const { return text_; }
    explicit operator bool() const { return text_ != nullptr; }
    // The text, or an empty one when the engine gave none.
    const char* c_str() const { return text_ != nullptr ? text_ : ""; }
    std::string str() const { return c_str(); }
    std::optional<std::string> optional() const {
        return text_ != nullptr ? std::optional<std::string>(text_) : std::nullopt;
    }

private:
    char* text_ = nullptr;
};

// Why the calling thread's last call was refused; empty when it was not.
inline std::string last_refusal() { return Engine_Text(GetLastRefusal()).str(); }
inline std::optional<std::string> compile_error() { return Engine_Text(GetCompileError()).optional(); }
inline std::optional<std::string> port_error() { return Engine_Text(GetPortError()).optional(); }

// Whether a CompileMIB result is the MIB compiler's own failure (its
// findings are in the error file) rather than a failed load.
inline bool compiler_failed(int32_t compile_result) {
    return compile_result != QV_COMPILE_OK && compile_result != QV_COMPILE_SUBSTITUTION_FAILED &&
           compile_result != QV_COMPILE_LOAD_FAILED;
}

// ---- error flags

enum class Flag : uint32_t {
    protocol_mismatch = QV_FLAG_PROTOCOL_MISMATCH,
    invalid_response = QV_FLAG_INVALID_RESPONSE,
    no_response = QV_FLAG_NO_RESPONSE,
    encoding_style = QV_FLAG_ENCODING_STYLE,
    no_instance = QV_FLAG_NO_INSTANCE,
    object_mismatch = QV_FLAG_OBJECT_MISMATCH,
    invalid_sequence = QV_FLAG_INVALID_SEQUENCE,
    invalid_length = QV_FLAG_INVALID_LENGTH,
    scrambled = QV_FLAG_SCRAMBLED,
    invalid_address = QV_FLAG_INVALID_ADDRESS,
    invalid_control = QV_FLAG_INVALID_CONTROL,
    invalid_crc = QV_FLAG_INVALID_CRC,
    invalid_ipi = QV_FLAG_INVALID_IPI,
    line_lost = QV_FLAG_LINE_LOST,
};

// The flags of an outcome (GetError's sum) as a set.
class Flags {
public:
    constexpr Flags() = default;
    constexpr explicit Flags(uint32_t bits) : bits_(bits) {}
    constexpr Flags(Flag flag) : bits_(static_cast<uint32_t>(flag)) {}
    constexpr bool has(Flag flag) const { return (bits_ & static_cast<uint32_t>(flag)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr uint32_t bits() const { return bits_; }
    constexpr Flags operator|(Flags other) const { return Flags(bits_ | other.bits_); }
    constexpr bool operator==(const Flags&) const = default;

private:
    uint32_t bits_ = 0;
};

constexpr Flags operator|(Flag a, Flag b) { return Flags(a) | Flags(b); }

// ---- requests

// none: no PDU at all (a POLL).
enum class Request_Kind { none, get, get_next, set, set_without_reply };

// A request that owns its texts; c_record() is the C record the send calls
// take, pointing into this object (valid while it lives and is not changed).
class Request {
public:
    Request() { point(); }
    Request(const Request& other)
        : protocol_(other.protocol_), class_(other.class_), community_(other.community_), names_(other.names_),
          values_(other.values_), record_(other.record_) {
        point();
    }
    Request& operator=(const Request& other) {
        if (this != &other) {
            Request copy(other);
            swap(copy);
        }
        return *this;
    }

    // The protocol (QV_PROTOCOL_*), the class (QV_CLASS_B or another text)
    // and the SNMP community.
    Request& protocol(std::string text) { return take(protocol_, std::move(text)); }
    Request& class_name(std::string text) { return take(class_, std::move(text)); }
    Request& community(std::string text) { return take(community_, std::move(text)); }
    const std::string& protocol() const { return protocol_; }
    const std::string& class_name() const { return class_; }
    const std::string& community() const { return community_; }

    Request& kind(Request_Kind kind) {
        record_.get = kind == Request_Kind::get;
        record_.get_next = kind == Request_Kind::get_next;
        // A Set without reply is the set flag with the fifth type flag.
        record_.set = kind == Request_Kind::set || kind == Request_Kind::set_without_reply;
        record_.type5 = kind == Request_Kind::set_without_reply;
        return *this;
    }
    // The station (drop) address; a group address when group is set.
    Request& address(int32_t address, bool group = false) {
        record_.address = address;
        record_.group_address = group ? 1 : 0;
        return *this;
    }
    // Encoded as an STMP dynamic object (the one of dyn_obj_number).
    Request& dynamic_object(bool dynamic) {
        record_.dynamic_object = dynamic ? 1 : 0;
        return *this;
    }
    // The dynamic object (1..13) the request encodes, or whose definition
    // DynObjSync and DynObjKeepDefinition write (the owner text is value 0).
    Request& dyn_obj_number(int32_t number) {
        record_.dyn_obj_number = number;
        return *this;
    }
    // Encoded as plain SNMP, whatever the protocol text says.
    Request& normal_snmp(bool normal) {
        record_.normal_snmp = normal ? 1 : 0;
        return *this;
    }
    Request& edit_byte_stream(bool edit) {
        record_.edit_byte_stream = edit ? 1 : 0;
        return *this;
    }

    // Appends an object (at most QV_MAX_OBJECTS; false when full).
    bool add(std::string name, std::string value = {}, uint8_t type = 0) {
        const auto slot = static_cast<size_t>(record_.object_count);
        if (slot >= names_.size()) return false;
        names_[slot] = std::move(name);
        values_[slot] = std::move(value);
        record_.value_types[slot] = type;
        ++record_.object_count;
        point();
        return true;
    }
    void set_value(size_t slot, std::string value) {
        if (slot >= values_.size()) return;
        values_[slot] = std::move(value);
        point();
    }
    void set_type(size_t slot, uint8_t type) {
        if (slot < values_.size()) record_.value_types[slot] = type;
    }
    void clear_objects() {
        for (size_t i = 0; i < names_.size(); ++i) {
            names_[i].clear();
            values_[i].clear();
            record_.value_types[i] = 0;
        }
        record_.object_count = 0;
        point();
    }
    size_t object_count() const { return static_cast<size_t>(record_.object_count); }
    const std::string& name(size_t slot) const { return names_.at(slot); }
    const std::string& value(size_t slot) const { return values_.at(slot); }

    // What the engine wrote back: the request id of the last send.
    int32_t request_id() const { return record_.request_id; }

    Message_Request* c_record() { return &record_; }
    const Message_Request* c_record() const { return &record_; }

private:
    Request& take(std::string& field, std::string text) {
        field = std::move(text);
        point();
        return *this;
    }

    void point() {
        record_.protocol = protocol_.data();
        record_.class_name = class_.data();
        record_.community = community_.data();
        for (size_t i = 0; i < names_.size(); ++i) {
            record_.object_names[i] = names_[i].data();
            record_.values[i] = values_[i].data();
        }
    }

    void swap(Request& other) {
        std::swap(protocol_, other.protocol_);
        std::swap(class_, other.class_);
        std::swap(community_, other.community_);
        std::swap(names_, other.names_);
        std::swap(values_, other.values_);
        std::swap(record_, other.record_);
        point();
        other.point();
    }

    std::string protocol_ = QV_PROTOCOL_SNMP;
    std::string class_ = QV_CLASS_B;
    std::string community_;
    std::array<std::string, QV_MAX_OBJECTS> names_;
    std::array<std::string, QV_MAX_OBJECTS> values_;
    Message_Request record_{};
};

// ---- outcomes

// What GetError tells of a request.
struct Outcome {
    int32_t result = -1;  // 0, -1 (no outcome known) or the flags' sum
    std::string message;
    int32_t status = 0;  // the SNMP error status and index of the response
    int32_t index = 0;

    bool known() const { return result != -1; }
    Flags flags() const { return result > 0 ? Flags(static_cast<uint32_t>(result)) : Flags(); }
};

inline Outcome outcome(int32_t request_id) {
    Outcome out;
    Engine_Text message;
    out.result = GetError(request_id, message.out(), &out.status, &out.index);
    out.message = message.str();
    return out;
}

inline std::optional<std::string> response_value(int32_t request_id) {
    Engine_Text value;
    if (GetResponseValue(request_id, value.out()) != 0) return std::nullopt;
    return value.str();
}

// ---- the object tree

// What GetNodeInfo reports, with owned texts.
struct Node {
    int32_t result = QV_NODE_NOT_FOUND;  // QV_NODE_*
    std::string syntax, access, status, further, oid, value, instance, name;
    uint8_t value_type = 0;
    int32_t neg_lower = 0, neg_upper = 0, lower = 0, upper = 0;
};

inline std::optional<Node> node_info(const char* name) {
    Node_Info info{};
    const int32_t result = GetNodeInfo(name, &info);
    if (result == QV_NODE_NOT_FOUND) return std::nullopt;
    Engine_Text texts[] = {Engine_Text(info.syntax), Engine_Text(info.access), Engine_Text(info.status),
                           Engine_Text(info.further), Engine_Text(info.oid),    Engine_Text(info.value),
                           Engine_Text(info.name)};
    Node node;
    node.result = result;
    node.syntax = texts[0].str();
    node.access = texts[1].str();
    node.status = texts[2].str();
    node.further = texts[3].str();
    node.oid = texts[4].str();
    node.value = texts[5].str();
    node.name = texts[6].str();
    node.instance = info.instance;
    node.value_type = info.value_type;
    node.neg_lower = info.neg_lower;
    node.neg_upper = info.neg_upper;
    node.lower = info.lower;
    node.upper = info.upper;
    return node;
}

// What GetNodeDetails reports, with owned texts.
struct Node_Details {
    std::string description, units, display_hint;
    std::string names;  // "label(value)" and "\n" after each
};

inline std::optional<Node_Details> node_details(const char* name) {
    Engine_Text description, units, display_hint, names;
    if (GetNodeDetails(name, description.out(), units.out(), display_hint.out(), names.out()) != 0)
        return std::nullopt;
    return Node_Details{description.str(), units.str(), display_hint.str(), names.str()};
}

// The names of the instances below a node, "\n" apart; nothing for an
// unknown node or one without children.
inline std::optional<std::string> node_objects(const char* name) {
    Engine_Text objects;
    GetNodeObjects(name, objects.out());
    return objects.optional();
}

inline std::optional<std::string> next_instance(const char* name) {
    Engine_Text next;
    if (GetNextInstance(name, next.out()) != 0) return std::nullopt;
    return next.str();
}

inline std::optional<std::string> tree_listing() {
    Engine_Text listing;
    if (GetTreeListing(listing.out()) != 0) return std::nullopt;
    return listing.str();
}

// The rows in use of a dynamic object as the tree holds them (GetDynObjList).
struct Dyn_Obj_Rows {
    int32_t rows = -1;  // -1: refused
    std::vector<std::string> names, owners, values;
    std::vector<uint8_t> types;
};

inline Dyn_Obj_Rows dyn_obj_list(int32_t number) {
    std::vector<char> names(QV_DYN_TEXT_SIZE), owners(QV_DYN_TEXT_SIZE), values(QV_DYN_TEXT_SIZE);
    std::vector<uint8_t> types(QV_MAX_DYN_ENTRIES);
    int32_t count = 0;
    Dyn_Obj_Rows list;
    list.rows = GetDynObjList(number, names.data(), owners.data(), values.data(), types.data(), &count);
    const auto cut_line = [](std::string_view& text) {
        const size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        return line;
    };
    std::string_view name_text = names.data(), owner_text = owners.data(), value_text = values.data();
    for (int32_t k = 0; k < list.rows; ++k) {
        list.names.push_back(cut_line(name_text));
        list.owners.push_back(cut_line(owner_text));
        list.values.push_back(cut_line(value_text));
        list.types.push_back(types[static_cast<size_t>(k)]);
    }
    return list;
}

// ---- settings and the link

struct Params {
    uint16_t baud = 0;
    std::string port;
    uint16_t time_out = 0;
};

inline Params params() {
    Params params;
    std::array<char, QV_PORT_NAME_SIZE> port{};
    GetParams(&params.baud, port.data(), &params.time_out);
    port.back() = '\0';
    params.port = port.data();
    return params;
}

struct Modes {
    int32_t connection_type = 0;  // QV_CONNECTION_*
    int32_t role = 0;             // QV_ROLE_*
};

inline Modes modes() {
    Modes modes;
    GetModes(&modes.connection_type, &modes.role);
    return modes;
}

inline bool connected() { return GetConnectionState() == QV_CONNECTION_STATE_CONNECTED; }

// The station's text for a link state, phase, event or LCP packet code
// (QV_LINK_TEXT_*).
inline std::string link_text(int32_t kind, int32_t value) { return Engine_Text(GetLinkText(kind, value)).str(); }

inline std::optional<std::string> modem_number() {
    Engine_Text number;
    if (GetModemComm(number.out()) != 0) return std::nullopt;
    return number.str();
}

inline std::optional<std::string> ppp_info() {
    Engine_Text info;
    if (GetPPPInfo(info.out()) != 0) return std::nullopt;
    return info.str();
}

}  // namespace quorvan

#endif  // QUORVAN_HPP
