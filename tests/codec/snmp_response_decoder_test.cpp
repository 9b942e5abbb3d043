/*
 * Exercises the SNMP response path of the codec through a fixture that registers each request in
 * an error-state list, decodes a hand-built answer against it, and then reads back the trace text,
 * any thrown message, the stored instance values and the request's error word. Each test builds a
 * request with its own request id and pairs it with bytes from snmp_message, whose arguments give
 * the PDU type byte, request id, error status, error index and the bindings. The fixture's answer
 * appends the request before decoding and marks it complete afterwards, so status, index, value
 * and flags can be looked up by that id. The cases cover plain gets and get-nexts, error statuses,
 * a differing community or request id, corrupted bytes, object and protocol mismatches, syntax
 * disagreements and values the MIB does not allow.
 */
#include "codec/snmp_response_decoder.h"

#include "codec/activity_log.h"
#include "codec/stmf_exception.h"
#include "tests/codec/codec_fixture.h"
#include "tests/codec/snmp_messages.h"

namespace {

// Object numbers handed to demo_scalar to build each scalar's OID; tests pair each with its
// matching name, so kDemoByte answers demoByte.0.
constexpr uint8_t kDemoByte = 2, kDemoTemperature = 3, kDemoName = 6, kDemoObjectId = 7;

// The fixture catches decode failures as text in thrown rather than letting them fail the test, so
// tests assert on the message. answer never clears thrown, so a test that calls it more than once
// clears it itself.
class Snmp_Response : public Codec {
protected:
    // Sends the request (it enters the error-state list) and decodes the answer.
    std::string answer(const Message_Content& request, const Bytes& response) {
        // The entry must exist before decoding, because decode is handed the same list and the
        // tests later read status, index, value and flags back by this id.
        errors.append(request.request_id(), true);
        std::string trace;
        // The trace keeps whatever decode wrote before throwing, which is what the
        // malformed-message cases compare against. Exceptions other than STMF_Exception are not
        // caught here.
        try {
            stmf.decode(response, &request, &trace, Role::central, &errors, nullptr);
        } catch (const STMF_Exception& e) {
            thrown = e.what();
        }
        // Runs whether or not decode threw, so every request is closed after its answer.
        errors.mark_complete(request.request_id());
        return trace;
    }
    // Zero means no error bit is set; tests compare against bits such as ObjectMismatch or
    // NoInstance.
    int32_t flags(int32_t id) { return errors.error_word(id); }
    std::string value_of(const std::string& name) {
        // Copies the stored bytes into a string, so an OCTET STRING value compares directly with
        // text such as "abc".
        return std::string(sample.instance(name).value.begin(), sample.instance(name).value.end());
    }

    Error_State_List errors;
    std::string thrown;
};

// 0xA2 is the SNMP GetResponse PDU type; the bindings carry an INTEGER of 7 and the three-octet
// string "abc", and both must land in the tree.
TEST_F(Snmp_Response, AGetResponseIsValidatedAndStored) {
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0", "demoName.0"}, 5));
    const Bytes response = snmp_message(0xA2, 5, 0, 0,
                                        {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}},
                                         {demo_scalar(kDemoName), {0x04, 0x03, 'a', 'b', 'c'}}});
    const std::string trace = answer(asked, response);
    EXPECT_EQ(thrown, "");
    EXPECT_FIXTURE(trace, "codec/snmp_get_response.txt");
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x07});
    EXPECT_EQ(value_of("demoName.0"), "abc");
    EXPECT_EQ(flags(5), 0);
    EXPECT_EQ(errors.find(5)->response_value, "abc");  // the last value, as the station shows it
}

// Status 2 with index 1 is a refusal of the first binding, so the 7 it carries is ignored and the
// preset 1 survives; status and index are recorded, but the error word stays 0.
TEST_F(Snmp_Response, AnErrorStatusIsRecordedAndNothingStored) {
    sample.set("demoByte.0", "1");
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 6));
    const std::string trace =
        answer(asked, snmp_message(0xA2, 6, 2, 1, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}}}));
    EXPECT_FIXTURE(trace, "codec/snmp_error_response.txt");
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01});
    EXPECT_EQ(errors.find(6)->error_status, 2);
    EXPECT_EQ(errors.find(6)->error_index, 1);
    EXPECT_EQ(flags(6), 0);
}

// The extra argument gives the response a community other than the request's; the trace warns, yet
// the value 9 is still stored.
TEST_F(Snmp_Response, ACommunityThatDiffersIsReportedAndStillStored) {
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 7));
    const std::string trace =
        answer(asked, snmp_message(0xA2, 7, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x09}}}, "Public"));
    EXPECT_NE(trace.find("Invalid Community Name!  The Community Name on the response was different from the "
                         "Request!\nThis could be a protocol error!\n"),
              std::string::npos);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x09});
}

// The response carries id 99 against the 8 that was asked; the trace warns and the value 10 (0x0A)
// is still stored.
TEST_F(Snmp_Response, AnotherRequestIdIsReportedAndStillStored) {
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 8));
    const std::string trace =
        answer(asked, snmp_message(0xA2, 99, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x0A}}}));
    EXPECT_NE(trace.find("Apparent Error!  Request ID on Response was different from the last Request!\n"
                         "Attempting to continue!\n"),
              std::string::npos);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x0A});
}

// An error answer may leave its bindings out; a success must answer every
// object asked for.
TEST_F(Snmp_Response, AResponseWithoutBindingsEndsThePdu) {
    const Message_Content refused = build(request(message_type::kGet, {"demoByte.0"}, 9));
    // An error status with no bindings ends the trace at the empty binding list, with no
    // validation step and no flag.
    std::string trace = answer(refused, snmp_message(0xA2, 9, 2, 1, {}));
    const std::string end = "Variable binding of objects:\nEnd of PDU\n";
    EXPECT_EQ(trace.substr(trace.size() - end.size()), end);
    EXPECT_EQ(trace.find("validation"), std::string::npos);
    EXPECT_EQ(flags(9), 0);

    const Message_Content empty = build(request(message_type::kGet, {"demoByte.0"}, 10));
    // The same empty list under status 0 is a failed answer: it throws and sets ObjectMismatch.
    trace = answer(empty, snmp_message(0xA2, 10, 0, 0, {}));
    EXPECT_EQ(thrown, "The response did not contain the same objects as the request!");
    EXPECT_EQ(flags(10), ObjectMismatch);
}

// One binding answers a two-object request; the mismatch stops all storing, so even the demoByte
// value that did arrive is dropped and 1 remains.
TEST_F(Snmp_Response, FewerBindingsThanTheRequestStoreNothing) {
    sample.set("demoByte.0", "1");
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0", "demoName.0"}, 11));
    answer(asked, snmp_message(0xA2, 11, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}}}));
    EXPECT_EQ(thrown, "The response did not contain the same objects as the request!");
    EXPECT_EQ(flags(11), ObjectMismatch);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01});
}

// Each case changes one byte of a valid get response (or cuts it short) and expects a specific
// exception text plus the last line the trace wrote before the decoder stopped. Byte 2 pairs with
// the version, byte 13 with the PDU type and byte 20 with the error status, whose value 0x80 reads
// as -128.
TEST_F(Snmp_Response, MalformedMessagesAreRefusedAfterTheirTrace) {
    const Message_Content get = build(request(message_type::kGet, {"demoByte.0"}, 1));
    const Bytes good = snmp_message(0xA2, 1, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}}});
    // Copies good, so every case starts from the unmodified message and differs in exactly one
    // byte.
    auto with = [&](size_t at, uint8_t byte) {
        Bytes bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    const struct {
        Bytes response;
        const char* error;
        const char* trace_end;
    } cases[] = {
        {with(2, 0x04), "The message contained an invalid byte sequence!",
         "Protocol Error!  An SNMP Version number was expected!\n"},
        {with(4, 0x01), "The message contained an invalid version number!",
         "Invalid Version Number!  This software only supports SNMP Version 1!\n"},
        {with(5, 0x02), "The message contained an invalid byte sequence!",
         "Protocol Error!  An SNMP Community Name was expected!\n"},
        {with(13, 0xA4), "An attempt was made to encode a TRAP, but this is not implemented!",
         "SNMP Trap -- not implemented yet!\n"},
        {with(13, 0xA7), "An invalid message type was requested!", "ASCII translation: Orchid\n"},
        {with(15, 0x04), "The message contained an invalid byte sequence!",
         "Protocol Error!  An SNMP Request ID was expected!\n"},
        {with(18, 0x04), "The message contained an invalid byte sequence!",
         "Protocol Error!  An SNMP Error Status was expected!\n"},
        {with(20, 0x80), "An invalid negative value was received!", "Value = -128\n"},
        {with(21, 0x04), "The message contained an invalid byte sequence!",
         "Protocol Error!  An SNMP Error Index was expected!\n"},
        {with(24, 0x02), "The message contained an invalid byte sequence!",
         "Protocol Error!  An unexpected type was encountered.  Only a SEQUENCE\nor OBJECT IDENTIFIER may exist at "
         "this location."},
        {with(26, 0x02), "A Sequence was expected but not detected!", "Definition:\n"},
        {Bytes(good.begin(), good.end() - 2), "Invalid length", "PDU is too small.\nAborting decode\n"},
    };
    for (const auto& c : cases) {
        // answer only writes thrown when something is thrown, so a leftover message from the
        // previous case would otherwise pass for this one.
        thrown.clear();
        const std::string trace = answer(get, c.response);
        // On failure the response is printed in hex to show which byte was changed.
        EXPECT_EQ(thrown, c.error) << hex_text(c.response);
        const std::string end = c.trace_end;
        // Stops the test before substr gets a start offset that wrapped below zero.
        ASSERT_GE(trace.size(), end.size()) << trace;
        EXPECT_EQ(trace.substr(trace.size() - end.size()), end) << trace;
    }
}

// With a first byte that is not the SEQUENCE tag, the codec's entry reports an unknown format
// without throwing, whereas decode_snmp_response called directly throws DecodingException.
TEST_F(Snmp_Response, AFirstByteThatIsNoSequence) {
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 1));
    Bytes response = snmp_message(0xA2, 1, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}}});
    response[0] = 0x31;
    // The codec's entry takes it for no known format at all.
    EXPECT_EQ(answer(asked, response),
              "  31   : Unknown Format!\nThe PDU can not be reconciled with the previously sent message.\n");
    EXPECT_EQ(thrown, "");
    // The SNMP decoder itself refuses it.
    std::string trace;
    Activity_Log log(sample.tree(), &trace);
    Message_Content received;
    // Keeps the tree's write lock held for the rest of the test while the decoder is called
    // directly with the tree.
    auto hold = sample.tree().write_lock();
    EXPECT_THROW(decode_snmp_response(response, received, asked, log, &errors, sample.tree()), DecodingException);
    EXPECT_EQ(trace,
              "Protocol Error!  An SNMP SEQUENCE was expected\nThe PDU can not be reconciled with the previously sent "
              "message.\n");
}

// The second binding names demoName where demoTemperature was asked, and the mismatch blocks the
// first value too, so demoByte keeps 1.
TEST_F(Snmp_Response, ASecondObjectThatDiffersStopsEveryValue) {
    sample.set("demoByte.0", "1");
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0", "demoTemperature.0"}, 11));
    const std::string trace = answer(asked, snmp_message(0xA2, 11, 0, 0,
                                                           {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}},
                                                            {demo_scalar(kDemoName), {0x04, 0x01, 'x'}}}));
    EXPECT_EQ(thrown, "The response did not contain the same objects as the request!");
    EXPECT_NE(trace.find("The objects in the response do not match to the objects in the request.\nValidation "
                         "failed.  Values will not be updated in memory.\n"),
              std::string::npos);
    EXPECT_EQ(flags(11), ObjectMismatch);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01});
}

// A get-next answer names the following object rather than the one asked, so the value is stored
// into demoTemperature.0; 0xF6 is the INTEGER -10.
TEST_F(Snmp_Response, AGetNextStoresIntoTheNextInstance) {
    const Message_Content asked = build(request(message_type::kGetNext, {"demoByte.0"}, 12));
    const std::string trace =
        answer(asked, snmp_message(0xA2, 12, 0, 0, {{demo_scalar(kDemoTemperature), {0x02, 0x01, 0xF6}}}));
    EXPECT_EQ(thrown, "");
    EXPECT_EQ(sample.instance("demoTemperature.0").value, Bytes{0xF6});
    // For a get-next, response_value holds the dotted OID returned, not the value.
    EXPECT_EQ(errors.find(12)->response_value, "1.3.6.1.4.1.1206.4.2.99.1.3.0");
    EXPECT_EQ(trace.find("The response is appropriate"), std::string::npos);
    // 26 is the length of "Values have been updated.\n", so this checks the trace's final line
    // exactly.
    EXPECT_EQ(trace.substr(trace.size() - 26), "Values have been updated.\n");
}

// A get-next answered with an OID the sample tree does not hold is treated as an unknown object:
// nothing is stored, but its dotted form is still recorded as the response value.
TEST_F(Snmp_Response, AGetNextOutsideTheTreeIsAnUnknownObject) {
    const Message_Content asked = build(request(message_type::kGetNext, {"demoDetectorVolume.2.4"}, 13));
    const Bytes outside = {0x2B, 0x06, 0x01, 0x06, 0x03, 0x01};
    const std::string trace = answer(asked, snmp_message(0xA2, 13, 0, 0, {{outside, {0x02, 0x01, 0x01}}}));
    EXPECT_NE(trace.find("The object was not found using proper encoding rules!\nThis could be a GET_NEXT response "
                         "however;will consider this is an unknown OID.  Continuing\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Error finding instance in tree, not setting value\n"), std::string::npos);
    EXPECT_EQ(errors.find(13)->response_value, "1.3.6.1.6.3.1");
}

// The request is switched to STMP style but answered in SNMP form, so the answer is refused as a
// ProtocolMismatch and the preset 1 is kept.
TEST_F(Snmp_Response, ASnmpAnswerToAnStmpRequestIsAMismatchAndNotStored) {
    sample.set("demoByte.0", "1");
    Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 14));
    asked.set_encoding_style(style::kStmp);
    const std::string trace =
        answer(asked, snmp_message(0xA2, 14, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x03}}}));
    EXPECT_NE(trace.find("PROTOCOL ERROR!! -- The response message was not in the same format (i.e., SNMP vs STMP) "
                         "as the Request.\nValues will not be updated in memory.\n"),
              std::string::npos);
    EXPECT_EQ(flags(14), ProtocolMismatch);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01});
}

// demoByte.0 is answered with an OCTET STRING (tag 0x04) instead of an INTEGER; the trace warns
// twice and the stored 1 is kept.
TEST_F(Snmp_Response, AValueOfAnotherSyntaxIsNotStored) {
    sample.set("demoByte.0", "1");
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 15));
    const std::string trace =
        answer(asked, snmp_message(0xA2, 15, 0, 0, {{demo_scalar(kDemoByte), {0x04, 0x01, 'x'}}}));
    EXPECT_NE(trace.find("Protocol Error!  The received SYNTAX did not agree with the stored\nSYNTAX for this "
                         "object!\nAttempting to continue..."),
              std::string::npos);
    EXPECT_NE(trace.find("Inconsistent Syntaxes.  Not updating the value for\ndemoByte.0\n"), std::string::npos);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01});
}

TEST_F(Snmp_Response, AnUnknownObjectOutsideAGetResponseHasNoObject) {
    const Message_Content asked = build(request(message_type::kGet, {"demoByte.0"}, 16));
    const Bytes outside = {0x2B, 0x06, 0x01, 0x06, 0x03, 0x01};
    // Its value is left undecoded, and is then no binding.
    std::string trace = answer(asked, snmp_message(0xA0, 16, 0, 0, {{outside, {0x05, 0x00}}}));
    EXPECT_EQ(thrown, "A Sequence was expected but not detected!");
    EXPECT_NE(trace.find("The object was not found using proper encoding rules!\n"), std::string::npos);
    thrown.clear();
    const Message_Content again = build(request(message_type::kGet, {"demoByte.0"}, 17));
    // With no value at all the decoder stops on the missing instance and sets NoInstance.
    trace = answer(again, snmp_message(0xA0, 17, 0, 0, {{outside, {}}}));
    EXPECT_EQ(thrown, "A program error occured while accessing an object!");
    EXPECT_EQ(flags(17), NoInstance);
}

// A value the object's MIB does not allow is the device's fault: it is
// kept as received and the request is marked for it.
TEST_F(Snmp_Response, AValueTheMibDoesNotAllowIsKeptAndMarked) {
    // More object numbers, used only by this test.
    constexpr uint8_t kDemoMode = 4, kDemoOctets = 5, kDemoGauge = 9, kDemoAddress = 11;
    const struct {
        const char* object;
        uint8_t number;
        Bytes value_tlv;
        Bytes kept;  // nothing: not stored
        const char* why;
    } cases[] = {
        {"demoByte.0", kDemoByte, {0x02, 0x02, 0x01, 0x2C}, {0x01, 0x2C}, "300 is outside 0..255"},
        {"demoTemperature.0", kDemoTemperature, {0x02, 0x01, 0xB0}, {0xB0}, "-80 is outside -40..85"},
        {"demoMode.0", kDemoMode, {0x02, 0x01, 0x09}, {0x09}, "9 is none of the enumeration's values"},
        {"demoOctets.0", kDemoOctets, {0x04, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8},
         "8 octets are outside the size 4..4"},
        {"demoGauge.0", kDemoGauge, {0x42, 0x01, 0xFF}, {0xFF}, "the value is not a number of 0 to 4294967295"},
        {"demoAddress.0", kDemoAddress, {0x40, 0x02, 10, 0}, {10, 0}, "2 octets are not an address of 4"},
        {"demoByte.0", kDemoByte, {0x04, 0x01, 0x07}, {}, nullptr},  // another type
    };
    // Pre-incremented, so the cases use ids 21, 22 and so on, and each flags read sees only its
    // own case's entry.
    int32_t id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        // Kept so the wrong-type case can check that nothing was written.
        const Bytes before = sample.instance(c.object).value;
        const Message_Content asked = build(request(message_type::kGet, {c.object}, ++id));
        const std::string trace = answer(asked, snmp_message(0xA2, id, 0, 0, {{demo_scalar(c.number), c.value_tlv}}));
        // Every case expects ValueOutsideMib, including the last one, whose OCTET STRING answer to
        // an INTEGER object is not stored. For example, the bytes 0x01 0x2C read as 300, beyond
        // demoByte's 0..255, yet 0x01 0x2C is kept.
        EXPECT_EQ(flags(id), static_cast<int32_t>(ValueOutsideMib));
        if (c.why != nullptr) {
            EXPECT_EQ(sample.instance(c.object).value, c.kept);
            EXPECT_NE(trace.find(std::string("Value outside the MIB!  The value received for ") + c.object +
                                 " is kept as received, but the MIB does not allow it: " + c.why + ".\n"),
                      std::string::npos)
                << trace;
        } else {
            EXPECT_EQ(sample.instance(c.object).value, before);
        }
    }
    // Values the MIB allows mark nothing.
    const Message_Content asked = build(request(message_type::kGet, {"demoTemperature.0"}, ++id));
    // 0xD8 is -40, the lower bound of demoTemperature's -40..85, so a value exactly on the bound
    // sets no flag.
    answer(asked, snmp_message(0xA2, id, 0, 0, {{demo_scalar(kDemoTemperature), {0x02, 0x01, 0xD8}}}));
    EXPECT_EQ(flags(id), 0);
}

}  // namespace
