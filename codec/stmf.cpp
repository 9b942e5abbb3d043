/*
 * Turns a message into wire bytes, and wire bytes back into decoded content, choosing the SNMP or
 * STMP codec by encoding style. encode holds the tree's read lock and decode its write lock, each
 * for the whole call, and both trace into an Activity_Log over the optional trace string. decode
 * reads the style from the first byte. In the central role it sends the PDU to a response decoder;
 * in the field role, to a request decoder followed by the executor.
 */
#include "codec/stmf.h"

#include "codec/activity_log.h"
#include "codec/snmp_encoder.h"
#include "codec/snmp_response_decoder.h"
#include "codec/stmf_exception.h"
#include "codec/stmp_decoder.h"
#include "codec/stmp_encoder.h"
#include "codec/stmp_request_decoder.h"
#include "tree/iso_tree.h"

void STMF::encode(STMF_Message& out, const Message_Content& message, std::string* trace, uint32_t error_status,
                  uint32_t error_index) const {
    // The lock is held until the function returns, across the whole encoder call.
    auto hold = tree_.read_lock();
    Activity_Log log(tree_, trace);
    switch (message.encoding_style()) {
        // A message with no encoding style leaves out untouched.
        case style::kNone:
            return;
        case style::kSnmp:
            log.text("\nEncoding:\n");
            encode_snmp(message, out, log, tree_, error_status, error_index);
            return;
        case style::kStmp:
            encode_stmp(message, out, log, tree_, dynamic_objects_);
            return;
        // Any other style is refused by throwing.
        default:
            throw InvalidReferenceException(message_error::kInvalidFormat);
    }
}

STMF::Decoded STMF::decode(const Bytes& pdu, const Message_Content* request, std::string* trace, Role decode_role,
                           Error_State_List* errors, const Request_Executor* executor) const {
    // An empty PDU is refused before the lock is taken, since it has no first byte to decode.
    if (pdu.empty()) throw DecodingException(stmf_text::kEmptyPdu);
    auto hold = tree_.write_lock();
    Activity_Log log(tree_, trace);
    Decoded decoded;
    // Every role other than field decodes as the central station, that is, as responses.
    const bool central = decode_role != Role::field;
    // This only writes a warning line; decoding goes on.
    if (central && request != nullptr && request->raw_message_type() == message_type::kSetNoReply)
        log.text("Suspected Protocol Error!  A response was received to a SET NO REPLY message\n");
    log.hex_byte(1, pdu.front(), "  : ");
    decoded.received.decode_first_byte(pdu.front());

    switch (decoded.received.encoding_style()) {
        case style::kSnmp:
            if (central) {
                // A central SNMP decode needs the request that the response answers.
                if (request == nullptr) throw InvalidReferenceException(message_error::kEmptyList);
                decode_snmp_response(pdu, decoded.received, *request, log, errors, tree_);
            } else {
                const Accepted_Communities communities =
                    executor != nullptr ? executor->communities() : Accepted_Communities{};
                decoded.answer = decode_snmp_request(pdu, log, tree_, communities);
                // Without an executor, the request is decoded but never carried out.
                if (executor != nullptr) executor->carry_out(*decoded.answer, log, tree_);
            }
            break;
        case style::kStmp: {
            const uint8_t type = decoded.received.raw_message_type();
            const bool request_type = type == message_type::kGet || type == message_type::kGetNext ||
                                      type == message_type::kSet || type == message_type::kSetNoReply;
            // Only a field-role decode of Get, Get-next, Set or Set-no-reply goes to the request
            // decoder. Every other STMP message, in either role, goes to decode_stmp.
            if (!central && request_type) {
                decoded.answer = decode_stmp_request(pdu, decoded.received, log, tree_, dynamic_objects_);
                if (executor != nullptr) executor->carry_out(*decoded.answer, log, tree_);
                break;
            }
            // In the field role, neither a request nor an error list is passed on.
            const Stmp_Error error = decode_stmp(pdu, decoded.received, central ? request : nullptr, log, tree_,
                                                 dynamic_objects_, central ? errors : nullptr);
            decoded.stmp_error_status = error.status;
            decoded.stmp_error_index = error.index;
            break;
        }
        default:
            // An unknown style is logged, not thrown, and decoded returns with only its first byte
            // decoded.
            log.text("Unknown Format!\n");
            log.unreconciled_line();
            break;
    }
    return decoded;
}
