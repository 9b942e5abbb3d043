// The central station's requests answered by the field device over the line.
#include <gtest/gtest.h>

#include "quorvan.h"
#include "tests/line/line_fixture.h"

namespace {

using Requests = Line_Test;

Binding object(const std::string& name) { return {name, "", 0}; }
Binding number(const std::string& name, const std::string& value) { return {name, value, QV_TYPE_INTEGER}; }
Binding text(const std::string& name, const std::string& value) { return {name, value, QV_TYPE_DISPLAY_TEXT}; }

struct Exchange {
    const char* title;
    Request_Plan request;
    int32_t result;
    int32_t status;
    const char* value;
    const char* message;
};

TEST_F(Requests, EveryRequestTypeIsAnsweredFromTheFieldDevicesTree) {
    start_field();
    const Exchange exchanges[] = {
        {"get a scalar", {Kind::get, {object("demoInteger.0")}}, 0, 0, "0", ""},
        {"get-next", {Kind::get_next, {object("demoInteger.0")}}, 0, 0, "1.3.6.1.4.1.1206.4.2.99.1.2.0", ""},
        // Never set: the first value the enumeration allows (dark(1)), not 0.
        {"get a table instance", {Kind::get, {object("demoSignalState.3")}}, 0, 0, "1", ""},
        {"get of two indices", {Kind::get, {object("demoDetectorVolume.2.4")}}, 0, 0, "0", ""},
        {"set a text", {Kind::set, {text("demoName.0", "Main Street")}}, 0, 0, "Main Street", ""},
        {"read the text back", {Kind::get, {object("demoName.0")}}, 0, 0, "Main Street", ""},
        {"set a negative number", {Kind::set, {number("demoTemperature.0", "-12")}}, 0, 0, "-12", ""},
        {"read the number back", {Kind::get, {object("demoTemperature.0")}}, 0, 0, "-12", ""},
        {"get of three objects", {Kind::get, {object("demoByte.0"), object("demoGauge.0"), object("demoAddress.0")}},
         0, 0, "0.0.0.0", ""},
        {"set of a read-only object", {Kind::set, {number("demoCounter.0", "5")}}, 0, 4, "", "SNMP Error: Read only object"},
    };
    for (const Exchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.title);
        const Outcome out = round_trip(exchange.request);
        EXPECT_EQ(out.result, exchange.result) << out.message;
        EXPECT_EQ(out.status, exchange.status);
        EXPECT_EQ(out.value, exchange.value);
        EXPECT_EQ(out.message, exchange.message);
    }
}

TEST_F(Requests, ARowTheFieldDeviceDoesNotHaveIsNoSuchName) {
    field_dir.write("TreeCfg.ini",
                    "dynObjNumber = 13\ndynObjIndex = 16\ndemoSignalIndex = 2\ndemoDetectorGroup = 2\n"
                    "demoDetectorNumber = 4\n");
    start_field();
    const Outcome out = round_trip({Kind::get, {object("demoSignalState.5")}});
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.index, 1);
    EXPECT_EQ(out.message, "SNMP Error: No such OID");
}

TEST_F(Requests, ARequestFailingTheWireChecksIsDiscarded) {
    start_field();
    ASSERT_NE(send({Kind::get, {object("demoInteger.0")}}), -1);
    const Frame request = read_frame(central_line, std::chrono::seconds(5));
    // 7E, address 05, control 13, IPI C1, then 30 LL 02 01 <version>.
    ASSERT_GT(request.size(), 12u);
    ASSERT_EQ(request[8], 0x00);
    Frame body(request.begin() + 1, request.end() - 3);
    body[7] = 0x01;  // SNMPv2c: not a version this device speaks
    const size_t offset = field->output_size();
    field_line.write(frame_around(body));
    EXPECT_TRUE(field->wait_for("Request discarded, not answered: an SNMPv2c message", offset)) << field->output();
    EXPECT_TRUE(take_answer(std::chrono::milliseconds(800)).empty());
}

// A Set that asks no answer goes out with the values given, and its outcome
// is known once it is sent; SNMP has no such request and says so.
TEST_F(Requests, ASetWithoutReplyCarriesItsValuesAndEndsWhenSent) {
    start_field();
    Request_Plan plan{Kind::set_without_reply, {{"demoInteger.0", "10", 0}}};
    plan.stmp = true;
    const int32_t id = send(plan);
    ASSERT_NE(id, -1) << central_display();
    const Outcome sent = outcome(id);
    EXPECT_EQ(sent.result, 0);
    EXPECT_EQ(sent.message, "");
    const Frame request = carry_request();
    ASSERT_GT(request.size(), 5u);
    EXPECT_EQ(request[4] & 0xF0, 0xA0);  // Set without reply, objects named from the root
    EXPECT_TRUE(take_answer(std::chrono::milliseconds(800)).empty());
    EXPECT_EQ(round_trip({Kind::get, {object("demoInteger.0")}}).value, "10");

    forget_central_display();
    EXPECT_EQ(send({Kind::set_without_reply, {{"demoInteger.0", "11", 0}}}), -1);
    EXPECT_NE(central_display().find("Error -- Set-No Reply not supported by SNMP!\n"), std::string::npos)
        << central_display();
    EXPECT_TRUE(read_frame(central_line, std::chrono::milliseconds(300)).empty());
}

// A message longer than 512 octets goes out in one frame and is answered as
// one request: a Get of 26 objects, a Set of 13 texts of 32 characters.
TEST_F(Requests, ALongMessageGoesOutWholeInOneFrame) {
    start_field();
    Request_Plan get{Kind::get, {}};
    for (int i = 0; i < 26; ++i) get.bindings.push_back(object("demoByte.0"));
    ASSERT_NE(send(get), -1);
    const Frame whole = carry_request();
    EXPECT_GT(whole.size(), 512u);
    ASSERT_FALSE(carry_answer().empty());
    EXPECT_TRUE(read_frame(central_line, std::chrono::milliseconds(300)).empty());  // nothing more went out

    Request_Plan set{Kind::set, {}};
    for (int i = 0; i < 13; ++i) set.bindings.push_back(text("demoName.0", std::string(32, 'a' + static_cast<char>(i))));
    const Outcome out = round_trip(set);
    EXPECT_EQ(out.result, 0) << out.message;
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.message, "");
}

// The line activity tells the events in the order they happened: a request
// is shown before its frame is on the line, so its answer cannot be shown
// ahead of it.
const Pty_Pair* watched_line = nullptr;
int shown_requests = 0;
int frames_out_before_shown = 0;

int32_t watch_order(const char* text) {
    if (std::string(text).find(" Sending:\n") != std::string::npos) {
        ++shown_requests;
        if (!read_frame(*watched_line, std::chrono::milliseconds(100)).empty()) ++frames_out_before_shown;
    }
    return 0;
}

TEST_F(Requests, ARequestIsShownBeforeItsFrameGoesOut) {
    watched_line = &central_line;
    ASSERT_NE(send({Kind::get, {object("demoInteger.0")}}, watch_order), -1);
    EXPECT_EQ(shown_requests, 1);
    EXPECT_EQ(frames_out_before_shown, 0);
    EXPECT_FALSE(read_frame(central_line, std::chrono::seconds(5)).empty());  // and then it went out
}

}  // namespace
