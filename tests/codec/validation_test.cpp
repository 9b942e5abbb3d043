/*
 * Tests three validation helpers directly on a sample tree, each writing through an Activity_Log
 * into a string the test compares whole. stmp_header_check is given pairs of STMP request and
 * response type bytes with their dynamic object nibbles and must produce exact validation lines.
 * store_into_instance must accept only a value tagged with the instance's syntax. never_set_value
 * must give each never-assigned instance a default that mib_breach does not flag.
 */
#include "codec/validation.h"

#include <gtest/gtest.h>

#include "codec/activity_log.h"
#include "tree/mib_conformance.h"
#include "tests/support/sample_tree.h"

namespace {

TEST(StmpHeaderCheck, LinesForEachResponse) {
    Sample_Tree sample;
    // Judging by the expected text, request bytes 0x80, 0x90 and 0xA0 are GET, SET and SET NO
    // REPLY, and response bytes 0xC0, 0xD0, 0xE0 and 0xF0 are GET, SET and ERROR responses and a
    // trap. A request nibble of 0 answered with 14 passes silently, while 3 answered with 4 logs a
    // dynamic object number error and checking still goes on.
    const struct {
        uint8_t request_type, request_nibble, response_type, response_nibble;
        const char* text;
    } cases[] = {
        {0x80, 14, 0xC0, 14,
         "  GET RESPONSE Message is valid for the previous GET REQUEST.\n  Message type and style are valid for the "
         "request.\n\n"},
        {0x80, 0, 0xC0, 14,
         "  GET RESPONSE Message is valid for the previous GET REQUEST.\n  Message type and style are valid for the "
         "request.\n\n"},
        {0x80, 3, 0xC0, 4,
         "  Message Validation Error:  Dynamic Object Number of response is \n    different from the request!\n\nGET "
         "RESPONSE Message is valid for the previous GET REQUEST.\n  Message type and style are valid for the "
         "request.\n\n"},
        {0x90, 14, 0xC0, 14,
         "  Message Validation Error:  A GET RESPONSE was received, but the last\n    request was not a GET "
         "REQUEST!\n\n  Message type and style are valid for the request.\n\n"},
        {0x90, 2, 0xD0, 2,
         "  SET RESPONSE Message is valid for the previous SET REQUEST.\n  Message type and style are valid for the "
         "request.\n\n"},
        {0x80, 2, 0xD0, 2,
         "  Message Validation Error:  A SET RESPONSE was received, but the last\n    request was not a SET "
         "REQUEST!\n\n  Message type and style are valid for the request.\n\n"},
        {0xA0, 14, 0xE0, 14,
         "  Protocol Error!  An Invalid Error Response was received to a SET NO REPLY!\n\n  Message type and style "
         "are valid for the request.\n\n"},
        {0x80, 14, 0xE0, 14,
         "  An ERROR RESPONSE was received to the last request.\n  Message type and style are valid for the "
         "request.\n\n"},
        {0x80, 14, 0xF0, 14,
         "  Protocol Error! TRAPS are not yet defined!\n\nProtocol Error! undefined Response type!\n\nMessage type "
         "and style are valid for the request.\n\n"},
        {0x80, 14, 0x90, 14,
         "  Protocol Error! undefined Response type!\n\nMessage type and style are valid for the request.\n\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        Activity_Log log(sample.tree(), &out);
        stmp_header_check(log, c.request_type, c.request_nibble, c.response_type, c.response_nibble, 1);
        // Prints both type bytes in hex so a failing case can be identified.
        EXPECT_EQ(out, c.text) << std::hex << int(c.request_type) << " " << int(c.response_type);
    }
}

TEST(StoreIntoInstance, OnlyAValueOfTheObjectsSyntax) {
    Sample_Tree sample;
    std::string out;
    Activity_Log log(sample.tree(), &out);
    // Tag 0x02 matches demoByte's INTEGER syntax and returns 0. Tag 0x04 returns 3, leaves the 5
    // in place and logs exactly one warning.
    EXPECT_EQ(store_into_instance(sample.instance("demoByte.0"), 0x02, {0x05}, log), 0);
    EXPECT_EQ(store_into_instance(sample.instance("demoByte.0"), 0x04, {0x06}, log), 3);
    EXPECT_EQ(sample.instance("demoByte.0").value, Bytes{0x05});
    EXPECT_EQ(out, "Warning!  The Syntax did not agree with the data from the MIB!, aborting SET\n");
}

}  // namespace

namespace {

// What an instance never given a value goes out as: its syntax's zero when
// the MIB allows it, else the first value the MIB does allow.
TEST(NeverSetValue, IsAValueTheMibAllows) {
    Sample_Tree sample;
    const struct {
        const char* instance;
        Bytes sent;
    } cases[] = {
        {"demoInteger.0", {0x00}},          {"demoTemperature.0", {0x00}},  // 0 lies in -40..85
        {"demoMode.0", {0x01}},             {"dynObjStatus.1.1", {0x04}},   // invalid(4): a row not in use
        {"dynObjNumber.1.1", {0x01}},       {"demoOctets.0", {0x00, 0x00, 0x00, 0x00}},
        {"demoName.0", {}},                 {"demoAddress.0", {0x00, 0x00, 0x00, 0x00}},
        {"demoObjectId.0", {0x00}},         {"demoGauge.0", {0x00}},
    };
    for (const auto& c : cases) {
        const Iso_Instance& instance = sample.instance(c.instance);
        EXPECT_EQ(never_set_value(instance), c.sent) << c.instance;
        // mib_breach returns an empty optional when the MIB allows the value, so each default must
        // be a legal value.
        EXPECT_FALSE(mib_breach(instance, c.sent).has_value()) << c.instance;
    }
}

}  // namespace
