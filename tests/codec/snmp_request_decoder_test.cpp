/*
 * Tests the field-device side of the STMF codec on SNMPv1 requests. Each request is decoded with
 * Role::field and the fixture's Carry_Out against the sample tree, giving a Field_Answer, and
 * build_answer turns that answer back into response bytes. The fixture's Carry_Out holds the
 * fixture's Field_Device_Settings, so a community set in a test governs every later serve in that
 * test. serve clears the trace first, so a trace check sees only the latest request.
 */
#include "codec/snmp_request_decoder.h"

#include "field/answer_builder.h"
#include "field/carry_out.h"
#include "field/field_device_settings.h"
#include "tests/codec/codec_fixture.h"
#include "tests/codec/snmp_messages.h"

namespace {

// Numbers passed to demo_scalar, and indexes into the names table of the Set test; no object uses
// 0 or 10, so those slots are empty there.
constexpr uint8_t kDemoInteger = 1, kDemoByte = 2, kDemoTemperature = 3, kDemoMode = 4, kDemoOctets = 5,
                  kDemoName = 6, kDemoObjectId = 7, kDemoCounter = 8, kDemoGauge = 9, kDemoAddress = 11,
                  kDemoPercent = 12, kDemoLabel = 13;

// The standard content of an identifier in dotted text.
Bytes oid(const std::string& dotted) { return ber_oid_from_dotted(dotted).value(); }

// n octets of text, for the SIZE clauses.
Bytes text_tlv(size_t n) {
    // The length is a single short-form octet, which only holds n up to 127; the tests stay at 33
    // and below.
    Bytes tlv = {0x04, static_cast<uint8_t>(n)};
    tlv.insert(tlv.end(), n, 'x');
    return tlv;
}

class Field_Request : public Codec {
protected:
    // EXPECT_TRUE flags a missing answer, and value_or then hands back a default answer so the
    // test can go on checking it.
    Field_Answer serve(const Bytes& request) {
        trace.clear();
        STMF::Decoded decoded = stmf.decode(request, nullptr, &trace, Role::field, nullptr, &carry_out);
        EXPECT_TRUE(decoded.answer.has_value());
        return decoded.answer.value_or(Field_Answer{});
    }
    Field_Device_Settings settings;
    Carry_Out carry_out{settings};
    std::string trace;
};

TEST_F(Field_Request, AGetIsReadFromTheTree) {
    // Values go in as text; the name is given as hex octets, and the answer reads it back as text.
    sample.set("demoByte.0", "200");
    sample.set("demoName.0", "51 75 6F");
    const Field_Answer answer = serve(snmp_message(0xA0, 33, 0, 0,
                                                   {{demo_scalar(kDemoByte), {0x05, 0x00}},
                                                    {demo_scalar(kDemoName), {0x05, 0x00}}}));
    // The record describes the request as received: protocol, class and community come from the
    // message, and the values come from the tree.
    EXPECT_EQ(answer.kind, Answer_Kind::get);
    EXPECT_EQ(answer.error_status, 0u);
    EXPECT_EQ(answer.record.request_id, 33);
    EXPECT_EQ(answer.record.protocol, "SNMP");
    EXPECT_EQ(answer.record.class_name, "Class B");
    EXPECT_EQ(answer.record.community, "Orchid");
    ASSERT_EQ(answer.record.objects.size(), 2u);
    EXPECT_EQ(answer.record.objects[0].name, "demoByte.0");
    EXPECT_EQ(answer.record.objects[0].value, "200");
    EXPECT_EQ(answer.record.objects[1].value, "Quo");
    EXPECT_FIXTURE(trace, "codec/snmp_field_get.txt");
}

TEST_F(Field_Request, TheFirstObjectThatFailsEndsTheWalk) {
    const Bytes outside = {0x2B, 0x06, 0x01, 0x06, 0x03, 0x01};
    // The outside identifier is second, so the error index names position 2 and the third binding
    // is never read.
    const Field_Answer answer = serve(snmp_message(0xA0, 1, 0, 0,
                                                   {{demo_scalar(kDemoByte), {0x05, 0x00}},
                                                    {outside, {0x05, 0x00}},
                                                    {demo_scalar(kDemoName), {0x05, 0x00}}}));
    EXPECT_EQ(answer.error_status, 2u);
    EXPECT_EQ(answer.error_index, 2u);
    EXPECT_NE(trace.find("Getting value for instance object unknown\n"), std::string::npos);
    // The unknown object is named by its raw identifier: the tree form plus one.
    EXPECT_EQ(answer.record.objects[1].name, (std::string{0x02, 0x04, 0x07, 0x02, 0x07, 0x04, 0x02}));
}

TEST_F(Field_Request, AGetOfANodeThatHoldsNoValueIsNoSuchName) {
    // The leaf is a node in the tree that holds no instance, so a Get of it fails at index 1 with
    // the same status as an unknown object.
    const Bytes leaf = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x36, 0x04, 0x02, 0x63, 0x01, 0x02};
    const Field_Answer answer = serve(snmp_message(0xA0, 1, 0, 0, {{leaf, {0x05, 0x00}}}));
    EXPECT_EQ(answer.error_status, 2u);
    EXPECT_EQ(answer.error_index, 1u);
}

struct Set_Case {
    uint8_t object;
    Bytes value;  // the whole value TLV
    uint32_t status;
    Bytes stored;  // the instance's value afterwards
};

TEST_F(Field_Request, ASetStoresByTheObjectsSyntax) {
    // Indexed by the kDemo numbers; the empty slots are 0 and 10.
    const std::string names[] = {"",           "demoInteger.0",  "demoByte.0",    "demoTemperature.0", "demoMode.0",
                                 "demoOctets.0", "demoName.0",   "demoObjectId.0", "demoCounter.0", "demoGauge.0",
                                 "",           "demoAddress.0",  "demoPercent.0", "demoLabel.0"};
    const Set_Case cases[] = {
        {kDemoTemperature, {0x02, 0x01, 0xF6}, 0, {0xF6}},         // -10: a signed number
        {kDemoTemperature, {0x02, 0x01, 0x9C}, 3, {}},             // -100: below the range
        {kDemoTemperature, {0x02, 0x01, 0x56}, 3, {}},             // 86: above it
        {kDemoByte, {0x02, 0x02, 0x00, 0xFF}, 0, {0x00, 0xFF}},    // 255
        {kDemoByte, {0x02, 0x02, 0x01, 0x00}, 3, {}},              // 256
        {kDemoInteger, {0x02, 0x01, 0x80}, 0, {0x80}},             // -128, in the fewest octets
        {kDemoInteger, {0x02, 0x03, 0x00, 0x00, 0x05}, 0, {0x05}}, // padded
        {kDemoName, {0x04, 0x02, 'h', 'i'}, 0, {'h', 'i'}},        // the octets received
        {kDemoOctets, {0x04, 0x04, 0x00, 0xFF, 0x7F, 0x01}, 0, {0x00, 0xFF, 0x7F, 0x01}},
        // The whole syntax: SIZE clauses, enumerations, and the conventions
        // an object is defined through.
        {kDemoOctets, {0x04, 0x03, 0x00, 0xFF, 0x7F}, 3, {}},     // SIZE (4)
        {kDemoOctets, text_tlv(6), 3, {}},
        {kDemoName, text_tlv(32), 0, Bytes(32, 'x')},             // SIZE (0..32)
        {kDemoName, text_tlv(33), 3, {}},
        {kDemoLabel, text_tlv(16), 0, Bytes(16, 'x')},            // DemoLabel: DisplayString (SIZE (0..16))
        {kDemoLabel, text_tlv(17), 3, {}},
        {kDemoMode, {0x02, 0x01, 0x03}, 0, {0x03}},                // { off(1), on(2), flashing(3) }
        {kDemoMode, {0x02, 0x01, 0x09}, 3, {}},
        {kDemoMode, {0x02, 0x01, 0x00}, 3, {}},
        {kDemoPercent, {0x02, 0x01, 0x64}, 0, {0x64}},             // DemoPercent: INTEGER (0..100)
        {kDemoPercent, {0x02, 0x01, 0x65}, 3, {}},
        {kDemoAddress, {0x40, 0x04, 10, 0, 0, 1}, 0, {10, 0, 0, 1}},
        {kDemoAddress, {0x40, 0x03, 10, 0, 0}, 3, {}},             // an address is four octets
        {kDemoObjectId, {0x06, 0x02, 0x2B, 0x86}, 3, {}},          // cut short inside a sub-identifier
        {kDemoObjectId, {0x06, 0x03, 0x2B, 0x06, 0x01}, 0, {0x2B, 0x06, 0x01}},
        {kDemoGauge, {0x42, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0, {0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {kDemoGauge, {0x42, 0x01, 0xFF}, 3, {}},                   // not an unsigned number
        {kDemoByte, {0x04, 0x01, 0x05}, 3, {}},                    // a tag not the object's syntax
        {kDemoName, {0x02, 0x01, 0x05}, 3, {}},
        {kDemoCounter, {0x41, 0x01, 0x05}, 4, {}},                 // read-only
    };
    // Each case gets a fresh tree and a fresh STMF, so a value stored by one case cannot show up
    // in the next case's stored check; only the Carry_Out is shared.
    for (const auto& c : cases) {
        Sample_Tree fresh;
        STMF device(fresh.tree(), nullptr);
        std::string text;
        const STMF::Decoded decoded = device.decode(snmp_message(0xA3, 4, 0, 0, {{demo_scalar(c.object), c.value}}),
                                                    nullptr, &text, Role::field, nullptr, &carry_out);
        // Dereferenced without a check, so a request that produced no answer would end the test
        // here.
        const Field_Answer& answer = *decoded.answer;
        EXPECT_EQ(answer.kind, Answer_Kind::set);
        EXPECT_EQ(answer.error_status, c.status) << names[c.object] << " " << hex_text(c.value);
        // With one binding, any refusal points at index 1, and success leaves the index at 0.
        EXPECT_EQ(answer.error_index, c.status == 0 ? 0u : 1u);
        EXPECT_EQ(fresh.instance(names[c.object]).value, c.stored) << names[c.object] << " " << hex_text(c.value);
    }
}

TEST_F(Field_Request, ASetChecksEveryValueBeforeItStoresAny) {
    struct Case {
        Binding_Bytes refused;
        uint32_t status;
    };
    const Case cases[] = {
        {{demo_scalar(kDemoCounter), {0x41, 0x01, 0x05}}, 4},  // read-only
        {{demo_scalar(kDemoMode), {0x02, 0x01, 0x09}}, 3},     // not one of its values
        {{oid("1.3.6.1.4.1.1206.4.2.99.1.99.0"), {0x02, 0x01, 0x01}}, 2},
    };
    for (const Case& c : cases) {
        // demoByte.0 is reset before each case, so the check below shows the first binding's 7 was
        // not stored, even though it comes before the refused binding.
        sample.set("demoByte.0", "1");
        const Field_Answer answer = serve(snmp_message(
            0xA3, 8, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x07}}, c.refused, {demo_scalar(kDemoGauge), {0x42, 0x01, 0x07}}}));
        EXPECT_EQ(answer.error_status, c.status) << hex_text(c.refused.oid);
        EXPECT_EQ(answer.error_index, 2u);
        EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x01}) << hex_text(c.refused.oid);
        // The third binding is valid as well and was never stored, so every value was checked
        // before any was written.
        EXPECT_TRUE(sample.instance("demoGauge.0").value.empty());
    }
}

TEST_F(Field_Request, AnErrorAnswerRepeatsTheRequestsBindings) {
    // RFC 1157: the answer is the request with the error status and index
    // filled in; without its bindings a manager cannot read it.
    const std::vector<Binding_Bytes> get = {{demo_scalar(kDemoByte), {0x05, 0x00}},
                                            {oid("1.3.6.1.4.1.1206.4.2.99.1.99.0"), {0x05, 0x00}}};
    // The expected bytes are the request rebuilt with type 0xA2 and the status and index filled
    // in, so the bindings come back exactly as sent.
    EXPECT_EQ(build_answer(stmf, serve(snmp_message(0xA0, 9, 0, 0, get)), nullptr).bytes(),
              snmp_message(0xA2, 9, 2, 2, get));

    // A two-octet value above 255 is refused for demoByte in the Set test, and here it draws
    // status 3 at index 1.
    const std::vector<Binding_Bytes> set = {{demo_scalar(kDemoByte), {0x02, 0x02, 0x01, 0x2C}}};
    EXPECT_EQ(build_answer(stmf, serve(snmp_message(0xA3, 10, 0, 0, set)), nullptr).bytes(),
              snmp_message(0xA2, 10, 3, 1, set));

    // 2.1 lies beyond the whole tree, so the Get-next has nothing to answer and gets status 2.
    const std::vector<Binding_Bytes> past_the_end = {{oid("2.1"), {0x05, 0x00}}};
    EXPECT_EQ(build_answer(stmf, serve(snmp_message(0xA1, 11, 0, 0, past_the_end)), nullptr).bytes(),
              snmp_message(0xA2, 11, 2, 1, past_the_end));
}

// A Get without bindings is answered noError without bindings, as agents do.
TEST_F(Field_Request, AGetWithoutBindingsIsAnsweredWithNone) {
    Bytes empty_list = snmp_message(0xA0, 3, 0, 0, {});
    // Appends an empty sequence after what snmp_message builds and adds its two octets to the
    // outer length at offset 1 and the PDU length at offset 14, so both forms hold together.
    empty_list.insert(empty_list.end(), {0x30, 0x00});
    empty_list[1] += 2;
    empty_list[14] += 2;
    for (const Bytes& request : {snmp_message(0xA0, 3, 0, 0, {}), empty_list}) {
        const Field_Answer answer = serve(request);
        EXPECT_EQ(answer.kind, Answer_Kind::get) << hex_text(request);
        EXPECT_EQ(answer.error_status, 0u);
        const Bytes sent = build_answer(stmf, answer, nullptr).bytes();
        ASSERT_GE(sent.size(), 16u);
        // Offset 13 holds the PDU tag, as in the request; the answer must carry 0xA2 there.
        EXPECT_EQ(sent[13], 0xA2);
        // request id 3, noError, error index 0, no bindings.
        EXPECT_EQ(Bytes(sent.end() - 11, sent.end()), (Bytes{0x02, 0x01, 0x03, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x00}));
    }
}

TEST_F(Field_Request, ASetAnswersWithTheValueReadBack) {
    const Field_Answer answer = serve(snmp_message(0xA3, 4, 0, 0, {{demo_scalar(kDemoLabel), {0x04, 0x02, 'o', 'k'}}}));
    EXPECT_EQ(answer.record.objects[0].value, "ok");
    EXPECT_FIXTURE(trace, "codec/snmp_field_set.txt");
}

TEST_F(Field_Request, AGetNextAnswersWithTheNextInstance) {
    // demoTemperature.0 is the instance after demoByte.0, so a negative value is set on it to show
    // the value comes back with its sign.
    sample.set("demoTemperature.0", "-3");
    const Field_Answer answer = serve(snmp_message(0xA1, 5, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}}));
    EXPECT_EQ(answer.kind, Answer_Kind::get_next);
    EXPECT_EQ(answer.record.objects[0].name, "demoTemperature.0");
    EXPECT_EQ(answer.record.objects[0].value, "-3");
    EXPECT_NE(trace.find("\nGetting next object past demoByte.0: demoTemperature.0\n"), std::string::npos);

    const Bytes from_the_node = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x36, 0x04, 0x02, 0x63};
    // From a node above the scalars, the answer is the first instance below that node.
    EXPECT_EQ(serve(snmp_message(0xA1, 6, 0, 0, {{from_the_node, {0x05, 0x00}}})).record.objects[0].name,
              "demoInteger.0");

    const Bytes last = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x36, 0x04, 0x02, 0x63, 0x03, 0x01, 0x04, 0x02, 0x04};
    // This is the tree's final instance, so there is no next one: status 2, with the trace saying
    // so.
    const Field_Answer none = serve(snmp_message(0xA1, 7, 0, 0, {{last, {0x05, 0x00}}}));
    EXPECT_EQ(none.error_status, 2u);
    EXPECT_NE(trace.find(": Could not find next object!\n"), std::string::npos);
}

TEST_F(Field_Request, AGetNextFromAnyIdentifierAnswersTheNextInstanceInOrder) {
    struct Case {
        const char* from;
        const char* next;  // empty: past the last instance
    };
    const Case cases[] = {
        {"1.3.6.1.4.1.1206.4.2.99.1.99.1.0", "demoSignalIndex.1"},  // no such scalar: the table after it
        {"1.3.6.1.4.1.1206.4.2.99.1.1.0.5", "demoByte.0"},          // below an instance
        {"1.3.6.1.4.1.1206.4.2.99.1.1", "demoInteger.0"},           // the leaf itself
        {"1.3.6.1.4.1.1206.4.2.99.1.4.7", "demoOctets.0"},          // past the scalar's only instance
        {"1.3.6.1.4.1.1206.4.2.99.2.1.2.8", "demoSignalLabel.1"},   // the last row of a column
        {"1.3.6.1.4.1.1206.4.2.99.3.1.3.1.9", "demoDetectorOccupancy.2.1"},
        {"1.3.6.1.4.1.1206.4.2.98", "demoInteger.0"},              // a node the MIB does not have
        {"1.0", "dynObjNumber.1.1"},                               // before everything
        {"1.3.6.1.4.1.1206.4.2.99.3.1.4.2.4", ""},
        {"2.5", ""},
    };
    // Each serve clears the trace, so the check after the loop sees only the last case, 2.5.
    for (const Case& c : cases) {
        const Field_Answer answer = serve(snmp_message(0xA1, 5, 0, 0, {{oid(c.from), {0x05, 0x00}}}));
        // An empty next marks a case past the last instance, which expects status 2 at index 1 and
        // no name check.
        if (*c.next == '\0') {
            EXPECT_EQ(answer.error_status, 2u) << c.from;
            EXPECT_EQ(answer.error_index, 1u) << c.from;
            continue;
        }
        EXPECT_EQ(answer.error_status, 0u) << c.from;
        ASSERT_EQ(answer.record.objects.size(), 1u);
        EXPECT_EQ(answer.record.objects[0].name, c.next) << c.from;
    }
    EXPECT_NE(trace.find("\nGetting next object past 2.5: Could not find next object!\n"), std::string::npos);
}

TEST_F(Field_Request, AGetResponseIsNotAnswered) {
    // A received response gets no answer at all, so the device never replies to a reply.
    const Field_Answer answer = serve(snmp_message(0xA2, 5, 0, 0, {{demo_scalar(kDemoByte), {0x02, 0x01, 0x01}}}));
    EXPECT_EQ(answer.kind, Answer_Kind::none);
    EXPECT_NE(trace.find("Field device does not respond to a GET response\n"), std::string::npos);
}

// What is no SNMPv1 request is discarded, as RFC 1157 has an agent do,
// with one line saying why.
TEST_F(Field_Request, WhatIsNoSnmpV1RequestIsDiscardedSayingWhy) {
    const Bytes good = snmp_message(0xA0, 3, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}});
    // Copies the good request with one octet replaced, so each case breaks one field: offset 4 is
    // the version value, 13 the PDU type and 15 the request id's tag.
    auto with = [&](size_t at, uint8_t byte) {
        Bytes bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // Request id 2^31: five octets, more than any id this device echoes.
    const Bytes id_beyond_32_bits = {0x30, 0x1C, 0x02, 0x01, 0x00, 0x04, 0x06, 'O',  'r',  'c',
                                     'h',  'i',  'd',  0xA0, 0x0F, 0x02, 0x05, 0x00, 0x80, 0x00,
                                     0x00, 0x00, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x00};
    const struct {
        Bytes request;
        std::string why;
    } cases[] = {
        {with(4, 0x01), "an SNMPv2c message (this device speaks SNMP version 1 only)"},
        {with(4, 0x03), "an SNMPv3 message (this device speaks SNMP version 1 only)"},
        {with(4, 0x05), "version octets 05 are no SNMP version this device speaks"},
        {with(13, 0xA4), "a Trap-PDU is no request"},
        {with(13, 0xA5), "PDU type A5 is no SNMPv1 request"},
        {with(13, 0x99), "PDU type 99 is no SNMPv1 request"},
        {with(15, 0x04), "the request id is not a 32-bit INTEGER"},
        {id_beyond_32_bits, "the request id is not a 32-bit INTEGER"},
        {with(1, 0x7F), "the message could not be decoded: "},
        {with(2, 0x04), "the message could not be decoded: "},
        {with(26, 0x02), "the message could not be decoded: "},
        {Bytes(good.begin(), good.end() - 3), "the message could not be decoded: "},
        {Bytes{0x30}, "the message could not be decoded: "},
    };
    // For decode failures only the text up to the colon is matched; what follows it is not
    // checked.
    for (const auto& c : cases) {
        const Field_Answer answer = serve(c.request);
        EXPECT_EQ(answer.kind, Answer_Kind::none) << hex_text(c.request);
        // On failure the whole trace is printed, so the actual discard reason can be seen.
        EXPECT_NE(trace.find("Request discarded, not answered: " + c.why), std::string::npos)
            << hex_text(c.request) << "\n"
            << trace;
    }
}

// Without a community of its own the device accepts every one and says
// nothing of it; the central station's texts are not the device's.
TEST_F(Field_Request, WithoutACommunityEveryOneIsAcceptedSilently) {
    // Case variants of one name and a different name all pass, so no comparison of any kind is
    // made.
    for (const char* community : {"Orchid", "public", "ORCHID"}) {
        const Field_Answer answer =
            serve(snmp_message(0xA0, 3, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}}, community));
        EXPECT_EQ(trace.find("Invalid Community Name!"), std::string::npos) << trace;
        EXPECT_EQ(answer.kind, Answer_Kind::get);
        EXPECT_EQ(answer.error_status, 0u);
        EXPECT_EQ(answer.record.community, community);
    }
}

TEST_F(Field_Request, AFieldDeviceWithACommunityDiscardsEveryOther) {
    // The community goes into the settings the fixture's Carry_Out holds, so every later serve in
    // this test is held to it.
    settings.set_community("secret");
    const Bytes byte_7 = {0x02, 0x01, 0x07};
    // The Set comes with a community the device now refuses, so nothing is answered.
    const Field_Answer other = serve(snmp_message(0xA3, 3, 0, 0, {{demo_scalar(kDemoByte), byte_7}}, "Orchid"));
    EXPECT_EQ(other.kind, Answer_Kind::none);
    EXPECT_NE(trace.find(carry_out_text::kDiscarded), std::string::npos);
    EXPECT_NE(trace.find("Invalid Community Name!  This device does not accept \"Orchid\" (unless told otherwise, "
                         "macros send \"ORCHID\", quorvan-cli and the windows \"Orchid\").\n"),
              std::string::npos)
        << trace;
    // The device's trace must not contain the central station's text about a response's community.
    EXPECT_EQ(trace.find("The Community Name on the response"), std::string::npos);
    // The refused Set carried 7, and demoByte.0 still holds nothing.
    EXPECT_TRUE(sample.instance("demoByte.0").value.empty());  // nothing carried out

    const Field_Answer own = serve(snmp_message(0xA3, 4, 0, 0, {{demo_scalar(kDemoByte), byte_7}}, "secret"));
    EXPECT_EQ(own.kind, Answer_Kind::set);
    EXPECT_EQ(own.error_status, 0u);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x07});
    EXPECT_NE(trace.find("The community name is valid\n"), std::string::npos);

    // An empty community restores accepting every one, so "public" is answered again.
    settings.set_community("");  // back to answering every community
    EXPECT_EQ(serve(snmp_message(0xA0, 5, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}}, "public")).kind,
              Answer_Kind::get);
}

TEST_F(Field_Request, NegativeRequestIdsAreKept) {
    // The id is kept as the signed value sent, at both -5 and the largest 32-bit id.
    EXPECT_EQ(serve(snmp_message(0xA0, -5, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}})).record.request_id, -5);
    EXPECT_EQ(serve(snmp_message(0xA0, 2147483647, 0, 0, {{demo_scalar(kDemoByte), {0x05, 0x00}}})).record.request_id,
              2147483647);
}

TEST(FieldDeviceSettings, OneCommunityToBeginWith) {
    const Field_Device_Settings settings;
    EXPECT_EQ(settings.count(), 1u);
    EXPECT_EQ(settings.name(0), "Orchid");
    // An index past the single community gives this text instead of failing, both just past the
    // end and far beyond it.
    EXPECT_EQ(settings.name(1), "ILLEGAL COMMUNITY NAME");
    EXPECT_EQ(settings.name(1000), "ILLEGAL COMMUNITY NAME");
}

}  // namespace

namespace {

// SNMPv1 has no Counter64 (RFC 3584, section 4): a Get of one is answered
// noSuchName and a Get-next passes over it.
TEST_F(Field_Request, SnmpV1CarriesNoCounter64) {
    // Changing the syntax edits the fixture's tree, so the change lasts only for this test.
    sample.tree().find_by_name("demoGauge")->object_type->set_syntax("Counter64");
    // One more than any 32-bit unsigned value, so only a 64-bit counter could hold it.
    sample.set("demoGauge.0", "4294967296");
    const Field_Answer get = serve(snmp_message(0xA0, 1, 0, 0, {{demo_scalar(kDemoGauge), {0x05, 0x00}}}));
    EXPECT_EQ(get.error_status, 2u);
    EXPECT_EQ(get.error_index, 1u);
    EXPECT_NE(trace.find("Getting value for instance demoGauge.0\nA Counter64 cannot be carried by SNMPv1: no such name\n"),
              std::string::npos)
        << trace;
    // Starting after demoCounter.0, the walk must pass over demoGauge.0 and answer some later
    // instance with noError.
    const Field_Answer next = serve(snmp_message(0xA1, 2, 0, 0, {{demo_scalar(kDemoCounter), {0x05, 0x00}}}));
    EXPECT_EQ(next.error_status, 0u);
    ASSERT_EQ(next.record.objects.size(), 1u);
    EXPECT_NE(next.record.objects[0].name, "demoGauge.0");
    EXPECT_NE(next.record.objects[0].name, "demoCounter.0");
}

}  // namespace
