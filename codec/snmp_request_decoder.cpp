/*
 * Decodes one SNMPv1 request PDU into a Field_Answer, tracing each field into the activity log as
 * it is read. decode_snmp_request builds a Request_Decoder, which reads through one Byte_Reader in
 * a fixed order: the header (message sequence, version, community, PDU type, request id, error
 * status and index), then the variable bindings. Any exception thrown on the way is caught in run
 * and logged with the most specific reason known, and the answer kind becomes none. Otherwise the
 * PDU tag picks the answer kind.
 */
#include "codec/snmp_request_decoder.h"

#include <utility>

#include "base/hex_byte.h"
#include "codec/activity_log.h"
#include "codec/message_content.h"
#include "codec/received_value.h"
#include "codec/snmp_decoder_text.h"
#include "codec/snmp_format.h"
#include "codec/snmp_wire.h"
#include "codec/stmf_exception.h"
#include "tree/iso_tree.h"

namespace {

using namespace snmp_text;
namespace indent = snmp_indent;

// An object the tree does not know travels in the answer as a raw
// identifier: each tree-form byte plus one.
std::string raw_identifier(const Bytes& tree_form) {
    std::string name;
    // Adding one in uint8_t wraps 255 round to 0 before the char is pushed; e.g. tree-form bytes
    // {0, 2} give the characters with codes 1 and 3.
    for (uint8_t byte : tree_form) name.push_back(static_cast<char>(static_cast<uint8_t>(byte + 1)));
    return name;
}

std::string hex_pair(uint8_t octet) {
    std::string text;
    append_hex_byte(text, octet);
    return text;
}

std::string version_reason(std::span<const uint8_t> version) {
    // Only a one-octet version of 1 or 3 gets a named reason. Any other content, e.g. the two
    // octets 0x00 0x01, is spelled out as the hex text of each octet between the two fixed texts,
    // and an empty version gives nothing between them.
    if (version.size() == 1 && version[0] == 1) return kSnmpV2c;
    if (version.size() == 1 && version[0] == 3) return kSnmpV3;
    std::string octets;
    for (uint8_t octet : version) octets += hex_pair(octet);
    return kOtherVersion1 + octets + kOtherVersion2;
}

class Request_Decoder {
public:
    // log and communities are held by reference, so both must outlive the decoder.
    Request_Decoder(const Bytes& pdu, Activity_Log& log, ISO_Tree& tree, const Accepted_Communities& communities)
        : reader_(pdu), log_(log), finder_(tree), communities_(communities) {}

    // Meant to be called once per decoder, since answer_ is moved out on every return.
    Field_Answer run() {
        try {
            read_header();
            // A Get response is recognised in the header, but none of its bindings are read and no
            // answer is due.
            if (pdu_tag_ == snmp::kGetResponse) {
                log_.text("Field device does not respond to a GET response\n");
                answer_.kind = Answer_Kind::none;
                return std::move(answer_);
            }
            read_bindings();
        } catch (const std::exception& failure) {
            // What is no SNMPv1 request is discarded, as RFC 1157 has an
            // agent do: an answer would tell the manager a false story.
            log_.text(kDiscarded);
            // discard_reason_ is set just before the throws whose cause the decoder knows.
            // Otherwise the exception's own text follows the generic undecodable text.
            log_.text(discard_reason_.empty() ? kUndecodable + std::string(failure.what()) : discard_reason_);
            log_.text(".\n");
            answer_.kind = Answer_Kind::none;
            return std::move(answer_);
        }
        // Reached only for Get, Get-next and Set, because the header throws on every other tag and
        // a Get response returned above. Get falls to the last branch.
        answer_.kind = pdu_tag_ == snmp::kGetNextRequest ? Answer_Kind::get_next
                       : pdu_tag_ == snmp::kSetRequest   ? Answer_Kind::set
                                                         : Answer_Kind::get;
        return std::move(answer_);
    }

private:
    void read_header() {
        // The whole message must open with a BER sequence, and an empty PDU fails the same way.
        if (reader_.empty() || reader_.peek() != ber::kSequence) {
            log_.text(kNoSequence);
            log_.unreconciled_line();
            throw DecodingException(kInvalidSequence);
        }
        log_.text("An SNMP PDU\n");
        decode_field(reader_, log_, indent::kMessage);

        expect_tag(reader_, log_, ber::kInteger, kNoVersion);
        log_.text("SNMP version number\n");
        const Field_View version = read_field(reader_, log_, indent::kPart);
        // Only a single content octet equal to the v1 code passes. The reason is kept so that
        // run's discard line can name the version that came.
        if (version.content.size() != 1 || version.content[0] != snmp::kVersion1) {
            log_.text(kBadVersion);
            discard_reason_ = version_reason(version.content);
            throw DecodingException(kInvalidVersion);
        }

        expect_tag(reader_, log_, ber::kOctetString, kNoCommunity);
        log_.text("SNMP Community Name\n");
        const std::span<const uint8_t> community = read_field(reader_, log_, indent::kPart).content;
        // The community check only logs and never throws, so decoding continues after a refused
        // name.
        check_community(community);

        Request_Record& record = answer_.record;
        record.protocol = "SNMP";
        record.class_name = "Class B";
        // The address fields are fixed at zero for every SNMP request.
        record.community.assign(community.begin(), community.end());
        record.address = 0;
        record.group_address = 0;
        record.edit_byte_stream = 0;

        // An empty reader leaves tag 0, which falls to the default case and is reported as an
        // unknown PDU type.
        pdu_tag_ = reader_.empty() ? 0 : reader_.peek();
        switch (pdu_tag_) {
            case snmp::kGetRequest:
                log_.text("SNMP Get Request\n");
                break;
            case snmp::kGetNextRequest:
                log_.text("SNMP Get-Next Request\n");
                break;
            case snmp::kGetResponse:
                log_.text("SNMP Get Response\n");
                break;
            case snmp::kSetRequest:
                log_.text("SNMP Set Request\n");
                break;
            case snmp::kTrap:
                log_.text("SNMP Trap -- not implemented yet!\n");
                discard_reason_ = kTrapIsNoRequest;
                throw InvalidReferenceException(kTrap);
            default:
                discard_reason_ = kUnknownPdu1 + hex_pair(pdu_tag_) + kUnknownPdu2;
                throw InvalidReferenceException(kInvalidType);
        }
        decode_field(reader_, log_, indent::kPart, /*as_sequence=*/true);

        // An id is echoed as it came; one beyond 32 bits cannot be.
        discard_reason_ = kBadRequestId;
        // The reason is set before reading, so a missing tag or a bad field anywhere in the id is
        // also reported as a bad id. It is cleared once the id is stored.
        expect_tag(reader_, log_, ber::kInteger, kNoRequestId);
        log_.text("SNMP Request ID:\n");
        std::span<const uint8_t> id = read_field(reader_, log_, indent::kPduPart).content;
        // Octets that only repeat the sign say nothing (some managers send them).
        while (id.size() > 1 && ((id[0] == 0x00 && id[1] < 0x80) || (id[0] == 0xFF && id[1] >= 0x80)))
            id = id.subspan(1);
        // Trimming keeps a leading 0x00 before an octet of 0x80 or more. So {0x00, 0x00, 0x7F}
        // becomes {0x7F}, while {0x00, 0x80} stays two octets. No octets, or more than four after
        // trimming, is refused.
        if (id.empty() || id.size() > 4) throw DecodingException(kBadRequestId);
        record.request_id = request_id_of_octets(id);
        discard_reason_.clear();

        expect_tag(reader_, log_, ber::kInteger, kNoErrorStatus);
        log_.text("SNMP Error Status:\n");
        // The status only chooses the log line; it is not stored in the answer.
        const uint32_t status = decode_unsigned_octets(read_field(reader_, log_, indent::kPduPart).content);
        log_.text(status == code_of(Snmp_Error_Status::noError) ? "No error is expected on a request.\n"
                                           : "ERROR!  The central station reported an error code!\n");

        expect_tag(reader_, log_, ber::kInteger, kNoErrorIndex);
        log_.text("SNMP Error Index should be null on a request:\n");
        // The error index is read only to trace it and move the reader past it; its value is
        // dropped.
        decode_unsigned_octets(read_field(reader_, log_, indent::kPduPart).content);
        log_.text("Variable binding of objects:\n");
    }

    // A name the device knows is said to be valid; another is said once,
    // unless the device accepts every community (it then says nothing), and
    // the device discards the request.
    void check_community(std::span<const uint8_t> community) {
        const std::string text(community.begin(), community.end());
        // Names are compared as exact byte strings against each accepted name in turn. The first
        // match logs that the name is valid and returns.
        for (const std::string& name : communities_.names) {
            if (text == name) {
                log_.text("The community name is valid\n");
                return;
            }
        }
        // When every is set, an unknown name passes without a line. Otherwise the refusal is
        // logged with the name between two fixed texts, and the check returns.
        if (communities_.every) return;
        log_.text(kRefusedCommunity1);
        log_.text(text);
        log_.text(kRefusedCommunity2);
    }

    void read_bindings() {
        // A PDU that ends after the error index has no bindings, and both answer lists stay empty.
        if (reader_.empty()) return;
        if (reader_.peek() != ber::kSequence) {
            log_.text(kUnexpectedType1);
            log_.text(kUnexpectedType2);
            log_.text(kUnexpectedType3);
            throw DecodingException(kInvalidSequence);
        }
        decode_field(reader_, log_, indent::kPduPart);
        // The count is used only to reserve room in both lists.
        const size_t count = element_count(reader_);
        answer_.record.objects.reserve(count);
        answer_.bindings.reserve(count);
        while (!reader_.empty()) {
            // A non-sequence element inside the list throws, which run turns into a discarded
            // request.
            if (reader_.peek() != ber::kSequence) throw DecodingException(kSequenceExpected);
            decode_field(reader_, log_, indent::kBinding);
            Binding_Object object = decode_binding_object(reader_, log_, finder_);
            // An unknown object is still kept, with a null node, so that every binding gets a
            // slot.
            if (object.node == nullptr) log_.text(kNotFound);
            Received_Binding binding;
            binding.node = object.node;
            binding.oid = std::move(object.standard);
            const Decoded_Field value = decode_field(reader_, log_, indent::kObject);
            binding.value_tag = value.tag;
            binding.value = value.content;

            Request_Object slot;
            // A known object goes by its tree name, an unknown one by raw_identifier of its tree
            // form.
            slot.name = object.node != nullptr ? object.node->name : raw_identifier(object.tree_form);
            slot.value.assign(binding.value.begin(), binding.value.end());
            slot.value_type = binding.value_tag;
            // record.objects and bindings are pushed together, so index i of one matches index i
            // of the other.
            answer_.record.objects.push_back(std::move(slot));
            answer_.bindings.push_back(std::move(binding));
        }
    }

    Byte_Reader reader_;
    Activity_Log& log_;
    Standard_Oid_Finder finder_;  // the bindings mostly share the start of their identifiers
    const Accepted_Communities& communities_;
    uint8_t pdu_tag_ = 0;
    std::string discard_reason_;  // set where the cause is known
    Field_Answer answer_;
};

}  // namespace

Field_Answer decode_snmp_request(const Bytes& pdu, Activity_Log& log, ISO_Tree& tree,
                                 const Accepted_Communities& communities) {
    // Each call decodes one PDU with its own reader, trace state and answer.
    return Request_Decoder(pdu, log, tree, communities).run();
}
