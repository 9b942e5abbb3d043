// The send and response calls that need no line: CalcCrc, and what
// EncodeData makes of a Set's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/api/engine_fixture.h"

namespace {

using Send_Calls = Sample_Engine;

const uint8_t kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST_F(Send_Calls, CalcCrcNeedsAnEngine) {
    uint16_t result = 0x1234;
    EXPECT_EQ(CalcCrc(kCheck, sizeof kCheck, &result), -1);
    EXPECT_EQ(result, 0x1234);
}

TEST_F(Send_Calls, CalcCrcGivesTheFcsOctetsInLineOrder) {
    ASSERT_EQ(init(), 0);
    uint16_t result = 0;
    EXPECT_EQ(CalcCrc(kCheck, sizeof kCheck, &result), 0);
    EXPECT_EQ(result, 0x6E90);
    result = 0x1234;
    EXPECT_EQ(CalcCrc(kCheck, 0, &result), 0);
    EXPECT_EQ(result, 0x0000);
    EXPECT_EQ(CalcCrc(nullptr, 0, &result), 0);
    // The FCS octets of a frame body: address 05, control 13, IPI C1, 30 00.
    const uint8_t body[] = {0x05, 0x13, 0xC1, 0x30, 0x00};
    EXPECT_EQ(CalcCrc(body, sizeof body, &result), 0);
    EXPECT_EQ(result, 0xABE9);
}

TEST_F(Send_Calls, CalcCrcRefusesMissingBuffers) {
    ASSERT_EQ(init(), 0);
    uint16_t result = 0x1234;
    EXPECT_EQ(CalcCrc(nullptr, 3, &result), -1);
    EXPECT_EQ(result, 0x1234);
    EXPECT_EQ(CalcCrc(kCheck, sizeof kCheck, nullptr), -1);
}

struct Encoded {
    int32_t result = -1;
    std::string english;
    std::vector<uint8_t> frame;
};

// A Set of objects with their values, encoded.
struct Set_Objects {
    std::vector<std::string> names, values;
    uint8_t type = 0;
};

Encoded encode(Set_Objects set) {
    quorvan::Request request;
    request.community("Orchid").address(1).kind(quorvan::Request_Kind::set);
    for (size_t i = 0; i < set.names.size(); ++i) request.add(set.names[i], set.values[i], set.type);
    Encoded out;
    Encoded_Frame first{};
    Owned_Text english;
    int32_t count = 0;
    out.result = EncodeData(english.out(), request.c_record(), &first, nullptr, nullptr, nullptr, nullptr, &count, 0);
    out.english = english.str();
    if (out.result == 0) out.frame.assign(first.frame, first.frame + first.positions[6] + 1);
    for (Encoded_Frame* frame = first.next; frame != nullptr;) {
        Encoded_Frame* next = frame->next;
        std::free(frame);
        frame = next;
    }
    return out;
}

Encoded encode_set(const char* name, const char* value, uint8_t type) { return encode({{name}, {value}, type}); }

std::string shown;
int32_t show(const char* text) {
    shown += text;
    return 0;
}

bool contains(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& part) {
    return std::search(frame.begin(), frame.end(), part.begin(), part.end()) != frame.end();
}

// A Set never goes out with another value than the one given: a text that
// is no value of the syntax is refused with its reason; a value the MIB's
// range or access would refuse is sent as given, with a warning, so that a
// tester can see the device refuse it.
TEST_F(Send_Calls, ASetValueIsSentAsGivenOrRefusedWithItsReason) {
    load();
    const Encoded refused = encode_set("demoInteger.0", "abc", QV_TYPE_INTEGER);
    EXPECT_EQ(refused.result, -1);
    EXPECT_NE(refused.english.find("Encode Exception Caught!\nThe value \"abc\" can not be encoded in the syntax "
                                   "of demoInteger.0!\n"),
              std::string::npos)
        << refused.english;

    const Encoded outside = encode_set("demoByte.0", "300", QV_TYPE_INTEGER);
    EXPECT_EQ(outside.result, 0) << outside.english;
    EXPECT_EQ(outside.english.rfind("Warning!  The value \"300\" is outside what the MIB allows for demoByte.0; "
                                    "the value is sent as given.\n",
                                    0),
              0u)
        << outside.english;
    EXPECT_TRUE(contains(outside.frame, {0x02, 0x02, 0x01, 0x2C}));

    const Encoded read_only = encode_set("demoCounter.0", "5", QV_TYPE_INTEGER);
    EXPECT_EQ(read_only.result, 0) << read_only.english;
    EXPECT_NE(read_only.english.find("Warning!  The MIB makes this object read-only: demoCounter.0"), std::string::npos);
    EXPECT_TRUE(contains(read_only.frame, {0x41, 0x01, 0x05}));

    // SendData sends nothing and shows why.
    quorvan::Request request;
    request.community("Orchid").kind(quorvan::Request_Kind::set).add("demoInteger.0", "abc", QV_TYPE_INTEGER);
    shown.clear();
    EXPECT_EQ(SendData(request.c_record(), show, nullptr, 0), -1);
    EXPECT_NE(shown.find("can not be encoded in the syntax of demoInteger.0!\n"), std::string::npos) << shown;

    const Encoded unknown = encode_set("noSuchObject.0", "5", QV_TYPE_INTEGER);
    EXPECT_EQ(unknown.result, -1);
    EXPECT_NE(unknown.english.find("Encode Exception Caught!\nAn invalid object was specified!\n"), std::string::npos)
        << unknown.english;
}

}  // namespace

namespace {

// A caller that leaves the value type 0 (the windows, a script that sets no
// type) has its text read as the object's syntax reads it.
struct Typed_Value {
    const char* object;
    const char* text;
    std::vector<uint8_t> value_tlv;
};

const Typed_Value kUntypedValues[] = {
    {"demoInteger.0", "42", {0x02, 0x01, 0x2A}},
    {"demoByte.0", "200", {0x02, 0x02, 0x00, 0xC8}},
    {"demoTemperature.0", "-5", {0x02, 0x01, 0xFB}},
    {"demoMode.0", "2", {0x02, 0x01, 0x02}},
    {"demoOctets.0", "01 02 0A FF", {0x04, 0x04, 0x01, 0x02, 0x0A, 0xFF}},
    {"demoName.0", "Bench 7", {0x04, 0x07, 'B', 'e', 'n', 'c', 'h', ' ', '7'}},
    {"demoObjectId.0", "1.3.6.1.4.1.1206", {0x06, 0x07, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x36}},
    {"demoCounter.0", "5", {0x41, 0x01, 0x05}},
    {"demoGauge.0", "1000", {0x42, 0x02, 0x03, 0xE8}},
    {"demoTicks.0", "100", {0x43, 0x01, 0x64}},
    {"demoAddress.0", "10.0.0.1", {0x40, 0x04, 0x0A, 0x00, 0x00, 0x01}},
    {"demoPercent.0", "99", {0x02, 0x01, 0x63}},
    {"demoLabel.0", "Lane 2", {0x04, 0x06, 'L', 'a', 'n', 'e', ' ', '2'}},
};

TEST_F(Send_Calls, AnUntypedValueIsSentAsTheObjectsSyntaxReadsIt) {
    load();
    for (const Typed_Value& value : kUntypedValues) {
        const Encoded sent = encode_set(value.object, value.text, 0);
        EXPECT_EQ(sent.result, 0) << value.object << sent.english;
        EXPECT_TRUE(contains(sent.frame, value.value_tlv)) << value.object;
    }
}

struct Refused_Value {
    const char* object;
    const char* text;
};

const Refused_Value kNoValueOfTheSyntax[] = {
    {"demoInteger.0", "forty"},      {"demoOctets.0", "Bench 7"}, {"demoOctets.0", "0A 1"},
    {"demoObjectId.0", "1.3.x"},     {"demoGauge.0", "-1"},       {"demoTicks.0", "1e3"},
    {"demoAddress.0", "10.0.0.300"},
};

TEST_F(Send_Calls, AnUntypedTextThatIsNoValueOfTheSyntaxIsRefused) {
    load();
    for (const Refused_Value& value : kNoValueOfTheSyntax) {
        const Encoded refused = encode_set(value.object, value.text, 0);
        EXPECT_EQ(refused.result, -1) << value.object << " " << value.text;
        EXPECT_NE(refused.english.find(std::string("The value \"") + value.text +
                                       "\" can not be encoded in the syntax of " + value.object + "!\n"),
                  std::string::npos)
            << refused.english;
    }
}

// A message that one frame cannot carry is refused before anything is sent,
// saying why: it is never cut into pieces.
TEST_F(Send_Calls, AMessageOneFrameCannotCarryIsRefused) {
    load();
    // Every octet of the values is stuffed on the line.
    const Set_Objects flags{std::vector<std::string>(QV_MAX_OBJECTS, "demoName.0"),
                            std::vector<std::string>(QV_MAX_OBJECTS, std::string(32, '~')), QV_TYPE_DISPLAY_TEXT};
    const Encoded refused = encode(flags);
    EXPECT_EQ(refused.result, -1);
    EXPECT_NE(refused.english.find("Encode Exception Caught!\nThe message of "), std::string::npos) << refused.english;
    EXPECT_NE(refused.english.find(" octets framed, more than the 1500 one frame can carry; nothing was sent.\n"),
              std::string::npos)
        << refused.english;
}

}  // namespace
