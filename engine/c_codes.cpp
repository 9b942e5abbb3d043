// The named codes of quorvan.h, each tied to the enum the engine uses for
// it: a code that changes on one side fails the build here.
#include <string_view>

#include "codec/error_flags.h"
#include "codec/role.h"
#include "datalink/framer.h"
#include "engine/call_codes.h"
#include "field/field_device.h"
#include "mibc/mib_compiler.h"
#include "ppp/ppp_codes.h"
#include "quorvan.h"
#include "transport/connection_type.h"
#include "transport/receiver_thread.h"
#include "tree/instance_value.h"

namespace {

// The code is widened to int64_t and the enum value converted to the same type, so scoped enums of
// any underlying type can be compared with the C constants.
template <typename Enum>
constexpr bool named(int64_t code, Enum value) {
    return code == static_cast<int64_t>(value);
}

// Each assertion below fails the build when a C constant and its enum value differ.
static_assert(named(QV_ROLE_CENTRAL, Role::central));
static_assert(named(QV_ROLE_FIELD, Role::field));

static_assert(named(QV_CONNECTION_SERIAL, Connection_Type::serial));
static_assert(named(QV_CONNECTION_MODEM, Connection_Type::modem));
static_assert(named(QV_CONNECTION_NETWORK, Connection_Type::network));
static_assert(named(QV_CONNECTION_STATE_CONNECTED, Connection_State::connected));
static_assert(named(QV_CONNECTION_STATE_NOT_CONNECTED, Connection_State::not_connected));
// Link type codes pick the framer: PMPP or PPP.
static_assert(named(QV_LINK_PMPP, Link_Type::pmpp));
static_assert(named(QV_LINK_PPP, Link_Type::ppp));

// The protocol and class texts are compared as string views during compilation, so the C strings
// must equal the texts the field device refuses on, character for character.
static_assert(std::string_view(QV_PROTOCOL_SNMP) == field_text::kRefusalProtocol);
static_assert(std::string_view(QV_CLASS_B) == field_text::kRefusalClass);

// The error flag codes, one per flag of kErrorFlags.
static_assert(named(QV_FLAG_PROTOCOL_MISMATCH, ProtocolMismatch));
static_assert(named(QV_FLAG_INVALID_RESPONSE, InvalidResponse));
static_assert(named(QV_FLAG_NO_RESPONSE, NoResponse));
static_assert(named(QV_FLAG_ENCODING_STYLE, EncodingStyle));
static_assert(named(QV_FLAG_NO_INSTANCE, NoInstance));
static_assert(named(QV_FLAG_OBJECT_MISMATCH, ObjectMismatch));
static_assert(named(QV_FLAG_INVALID_SEQUENCE, InvalidSequence));
static_assert(named(QV_FLAG_INVALID_LENGTH, InvalidLength));
static_assert(named(QV_FLAG_SCRAMBLED, Scrambled));
static_assert(named(QV_FLAG_INVALID_ADDRESS, InvalidAddress));
static_assert(named(QV_FLAG_INVALID_CONTROL, InvalidControl));
static_assert(named(QV_FLAG_INVALID_CRC, InvalidCRC));
static_assert(named(QV_FLAG_INVALID_IPI, InvalidIPI));
static_assert(named(QV_FLAG_LINE_LOST, LineLost));
static_assert(named(QV_FLAG_VALUE_OUTSIDE_MIB, ValueOutsideMib));
// The fifteen assertions above cover every flag only while kErrorFlags holds fifteen; adding a
// flag changes the size and stops the build until its name is tied here.
static_assert(kErrorFlags.size() == 15, "a new flag needs its QV_FLAG_ name");

static_assert(named(QV_COMPILE_OK, mibc::Compile_Result::success));
static_assert(named(QV_COMPILE_INPUT_NOT_OPENED, mibc::Compile_Result::input_not_opened));
static_assert(named(QV_COMPILE_OUTPUT_NOT_CREATED, mibc::Compile_Result::output_not_created));
static_assert(named(QV_COMPILE_ERRORS_NOT_CREATED, mibc::Compile_Result::errors_not_created));
static_assert(named(QV_COMPILE_SCANNER_FAILED, mibc::Compile_Result::scanner_failed));
static_assert(named(QV_COMPILE_PARSER_GAVE_UP, mibc::Compile_Result::parser_gave_up));
static_assert(named(QV_COMPILE_ERRORS_FOUND, mibc::Compile_Result::errors_found));
// The compile codes also carry the two load results, so one C code range reports both compiling
// and loading a MIB.
static_assert(named(QV_COMPILE_SUBSTITUTION_FAILED, Load_Result::substitution_failed));
static_assert(named(QV_COMPILE_LOAD_FAILED, Load_Result::load_failed));

static_assert(named(QV_DIAL_NOT_CONNECTED, Dial_Result::not_connected));
static_assert(named(QV_DIAL_CONNECTED, Dial_Result::connected));

static_assert(named(QV_NODE_FOUND, Node_Found::node));
static_assert(named(QV_NODE_LEAF_OR_GROUP, Node_Found::leaf_or_group));
static_assert(named(QV_NODE_NOT_FOUND, Node_Found::not_found));

// These set results are compared with == directly, without going through named.
static_assert(QV_SET_STORED == set_result::kStored);
static_assert(named(QV_CAPTURE_OK, Capture_Result::ok));
static_assert(named(QV_CAPTURE_REFUSED, Capture_Result::refused));
static_assert(QV_SET_BAD_VALUE == set_result::kBadValue);
static_assert(QV_SET_READ_ONLY == set_result::kReadOnly);
static_assert(named(QV_SET_UNKNOWN_NAME, Set_Name_Result::unknown_name));

static_assert(named(QV_PPP_STATE_INITIAL, Lcp_State::initial));
static_assert(named(QV_PPP_STATE_STARTING, Lcp_State::starting));
static_assert(named(QV_PPP_STATE_CLOSED, Lcp_State::closed));
static_assert(named(QV_PPP_STATE_STOPPED, Lcp_State::stopped));
static_assert(named(QV_PPP_STATE_CLOSING, Lcp_State::closing));
static_assert(named(QV_PPP_STATE_STOPPING, Lcp_State::stopping));
static_assert(named(QV_PPP_STATE_REQ_SENT, Lcp_State::req_sent));
static_assert(named(QV_PPP_STATE_ACK_RCVD, Lcp_State::ack_rcvd));
static_assert(named(QV_PPP_STATE_ACK_SENT, Lcp_State::ack_sent));
static_assert(named(QV_PPP_STATE_OPENED, Lcp_State::opened));
// Ten states are tied above; the count makes a new state fail the build until its name is added.
static_assert(kLcpStateCount == 10, "a new state needs its QV_PPP_STATE_ name");

static_assert(named(QV_PPP_PHASE_DEAD, Link_Phase::dead));
static_assert(named(QV_PPP_PHASE_ESTABLISH, Link_Phase::establish));
static_assert(named(QV_PPP_PHASE_AUTHENTICATE, Link_Phase::authenticate));
static_assert(named(QV_PPP_PHASE_NETWORK, Link_Phase::network));
static_assert(named(QV_PPP_PHASE_TERMINATE, Link_Phase::terminate));

// Every LCP event code is tied to its enum value in turn.
static_assert(named(QV_PPP_EVENT_NONE, Lcp_Event::none));
static_assert(named(QV_PPP_EVENT_UP, Lcp_Event::up));
static_assert(named(QV_PPP_EVENT_DOWN, Lcp_Event::down));
static_assert(named(QV_PPP_EVENT_OPEN, Lcp_Event::open));
static_assert(named(QV_PPP_EVENT_CLOSE, Lcp_Event::close));
static_assert(named(QV_PPP_EVENT_TO_PLUS, Lcp_Event::to_plus));
static_assert(named(QV_PPP_EVENT_TO_MINUS, Lcp_Event::to_minus));
static_assert(named(QV_PPP_EVENT_RCR_PLUS, Lcp_Event::rcr_plus));
static_assert(named(QV_PPP_EVENT_RCR_NAK, Lcp_Event::rcr_nak));
static_assert(named(QV_PPP_EVENT_RCA, Lcp_Event::rca));
static_assert(named(QV_PPP_EVENT_RCN, Lcp_Event::rcn));
static_assert(named(QV_PPP_EVENT_RTR, Lcp_Event::rtr));
static_assert(named(QV_PPP_EVENT_RTA, Lcp_Event::rta));
static_assert(named(QV_PPP_EVENT_RUC, Lcp_Event::ruc));
static_assert(named(QV_PPP_EVENT_RXJ_PLUS, Lcp_Event::rxj_plus));
static_assert(named(QV_PPP_EVENT_RXJ_PLUS_OTHER, Lcp_Event::rxj_plus_other));
static_assert(named(QV_PPP_EVENT_RXJ_MINUS, Lcp_Event::rxj_minus));
static_assert(named(QV_PPP_EVENT_RXJ_MINUS_OTHER, Lcp_Event::rxj_minus_other));
static_assert(named(QV_PPP_EVENT_RXR, Lcp_Event::rxr));
static_assert(named(QV_PPP_EVENT_RXR_ECHO_REPLY, Lcp_Event::rxr_echo_reply));
static_assert(named(QV_PPP_EVENT_RXR_DISCARD, Lcp_Event::rxr_discard));
static_assert(named(QV_PPP_EVENT_RCR_REJ, Lcp_Event::rcr_rej));

// The results of an LCP step: nothing to send, a reply, a request, or both.
static_assert(named(QV_PPP_NOTHING, Lcp_Result::nothing));
static_assert(named(QV_PPP_REPLY, Lcp_Result::reply));
static_assert(named(QV_PPP_REQUEST, Lcp_Result::request));
static_assert(named(QV_PPP_REQUEST_AND_REPLY, Lcp_Result::request_and_reply));

}  // namespace
