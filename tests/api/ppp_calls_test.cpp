// The PPP link calls through libquorvan.so: the automaton driven by code
// and by name, the option set, the secret, raw packets, and the frames the
// link writes to a line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/api/engine_fixture.h"
#include "tests/support/owned_text.h"
#include "tests/support/pty_pair.h"

namespace {

// Every text the engine hands to show, in order, one entry per call. It is global, so the fixture
// empties it for each test.
std::vector<std::string> shown;
int32_t show(const char* text) {
    shown.emplace_back(text);
    return 0;
}

class Ppp_Calls : public Sample_Engine {
protected:
    // Empties the shared texts so that each test starts with none.
    Ppp_Calls() { shown.clear(); }
};

TEST_F(Ppp_Calls, the_link_starts_initial_and_dead) {
    ASSERT_EQ(init(), 0);
    // A fresh engine reports 0 for the link state, the phase and the last event, and PMPP framing.
    EXPECT_EQ(GetLinkState(), 0);
    EXPECT_EQ(GetLinkPhase(), 0);
    EXPECT_EQ(GetLinkEvent(), 0);
    EXPECT_EQ(GetConnectionState(), QV_CONNECTION_STATE_NOT_CONNECTED);
    EXPECT_EQ(GetLinkType(), QV_LINK_PMPP);
    // 3 is neither of the two link types, so it is refused; a known type is then taken and
    // reported back.
    EXPECT_EQ(SetLinkType(3), -1);
    EXPECT_EQ(SetLinkType(QV_LINK_PPP), 0);
    EXPECT_EQ(GetLinkType(), QV_LINK_PPP);
}

// The front ends show the station's own names for the codes.
TEST_F(Ppp_Calls, link_texts_come_from_the_engine) {
    // Each case gives a text kind, a code and the text the engine must return for them. An empty
    // text marks a code with no name: phase 5, and LCP packet codes 0 and 12 on either side of the
    // named codes 1 and 11.
    const struct {
        int32_t kind;
        int32_t value;
        const char* text;
    } cases[] = {
        {QV_LINK_TEXT_STATE, 6, "Request Sent"}, {QV_LINK_TEXT_STATE, 10, "No connection"},
        {QV_LINK_TEXT_PHASE, 3, "Network"},      {QV_LINK_TEXT_PHASE, 5, ""},
        {QV_LINK_TEXT_EVENT, 8, "RCR-(nak)"},    {QV_LINK_TEXT_EVENT, 19, "RXR"},
        {QV_LINK_TEXT_LCP_PACKET, 1, "Configure-Request"}, {QV_LINK_TEXT_LCP_PACKET, 11, "Discard-Request"},
        {QV_LINK_TEXT_LCP_PACKET, 0, ""},        {QV_LINK_TEXT_LCP_PACKET, 12, ""},
    };
    for (const auto& c : cases) {
        Owned_Text text;
        // The returned text is held in an Owned_Text and compared through str(), so a missing text
        // and an empty one are checked the same way here.
        text = Owned_Text(GetLinkText(c.kind, c.value));
        EXPECT_EQ(text.str(), c.text) << c.kind << " " << c.value;
    }
    // A kind that is not one of the text kinds gets nullptr, not an empty text.
    EXPECT_EQ(GetLinkText(7, 0), nullptr);
}

TEST_F(Ppp_Calls, events_by_code_and_by_name) {
    ASSERT_EQ(init(), 0);
    // "Up" moves the state from 0 to 2 and the phase from 0 to 1, with nothing for the caller to
    // do.
    EXPECT_EQ(SetPPPEventT("Up", 0), QV_PPP_NOTHING);
    EXPECT_EQ(GetLinkState(), 2);
    EXPECT_EQ(GetLinkPhase(), 1);
    // Event code 3 moves the state from 2 to 6 and asks for a request to be sent; GetLinkEvent
    // then reports code 3.
    EXPECT_EQ(SetPPPEvent(3), QV_PPP_REQUEST);
    EXPECT_EQ(GetLinkState(), 6);
    EXPECT_EQ(GetLinkEvent(), 3);
    // Text after the event name is accepted: "RCR+ by hand" acts as RCR+, moving the state from 6
    // to 8 and asking for a reply.
    EXPECT_EQ(SetPPPEventT("RCR+ by hand", 0), QV_PPP_REPLY);
    EXPECT_EQ(GetLinkState(), 8);
    // A null name is refused.
    EXPECT_EQ(SetPPPEventT(nullptr, 0), -1);
}

// A name that is no event is refused, not taken for a step that did nothing.
TEST_F(Ppp_Calls, a_name_that_is_no_event_is_refused_with_the_names) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(SetPPPEventT("Up", 0), QV_PPP_NOTHING);
    // "up" shows that names are matched with their case, and the empty name is refused like any
    // unknown one.
    for (const char* name : {"Sideways", "up", "Bogus", ""}) {
        shown.clear();
        EXPECT_EQ(SetPPPEventT(name, 0), -1) << name;
        // Only DoPPPEventT has a show callback, so exactly one text is expected: the refusal,
        // followed by the full list of event names.
        EXPECT_EQ(DoPPPEventT(name, 0, show), -1) << name;
        EXPECT_EQ(shown, std::vector<std::string>{std::string("No event is named \"") + name +
                                                  "\"; the events are: Up Down Open Close TO+ TO- RCR+ RCR-(nak) "
                                                  "RCR-(rej) RCA RCN RTR RTA RUC RXJ+ RXJ- RXR\n"});
    }
    // The refused names leave the automaton in state 2, where "Up" put it.
    EXPECT_EQ(GetLinkState(), 2);
}

TEST_F(Ppp_Calls, a_send_without_a_line_is_shown_as_failed) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(SetPPPEventT("Up", 0), QV_PPP_NOTHING);
    // With no line the request is still answered as QV_PPP_REQUEST and the state still moves to 6;
    // the failed send is only shown.
    EXPECT_EQ(DoPPPEventT("Open", 0, show), QV_PPP_REQUEST);
    EXPECT_EQ(shown, std::vector<std::string>{"Error sending message"});
    EXPECT_EQ(GetLinkState(), 6);
}

TEST_F(Ppp_Calls, the_option_set_is_written_and_read_in_its_order) {
    ASSERT_EQ(init(), 0);
    // Every output starts at 9, so finding 0 afterwards shows that GetLCPOptions wrote it.
    uint32_t mru = 0, authentication = 0, quality = 9, magic = 9, reserved = 9, fcs = 9;
    uint8_t pfc = 9, acfc = 9, pad = 9, numbered = 9, callback = 9, further = 9;
    Owned_Text map;
    GetLCPOptions(&mru, map.out(), &authentication, &quality, &magic, &pfc, &acfc, &reserved, &fcs, &pad, &numbered,
                  &callback, &further);
    EXPECT_EQ(mru, 1500u);
    EXPECT_EQ(map.str(), "");
    EXPECT_EQ(authentication, 0xC223u);
    // The zero sums check that the preset 9s were replaced in these fields.
    EXPECT_EQ(quality + magic + reserved + fcs, 0u);
    EXPECT_EQ(pfc + acfc + pad + numbered + callback + further, 0);

    // PAP would still go out as CHAP: it is refused with the reason, and the
    // set in force stays.
    SetLCPOptions(576, "FFFFFFFF", 0xC023, 0xC025, 0x87FE, 1, 1, 0, 0, 0, 0, 1, 0);
    EXPECT_NE(quorvan::last_refusal().find("CHAP (0xC223, MD5) only"), std::string::npos);
    // Null pointers are taken for the fields a caller does not want; mru and authentication still
    // show the earlier set.
    GetLCPOptions(&mru, nullptr, &authentication, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr);
    EXPECT_EQ(mru, 1500u);
    EXPECT_EQ(authentication, 0xC223u);

    // The same set with authentication 0 is accepted, so the refusal text is empty and every field
    // reads back as given.
    SetLCPOptions(576, "FFFFFFFF", 0, 0xC025, 0x87FE, 1, 1, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(quorvan::last_refusal(), "");
    Owned_Text again;
    GetLCPOptions(&mru, again.out(), &authentication, &quality, &magic, &pfc, &acfc, &reserved, &fcs, &pad, &numbered,
                  &callback, &further);
    EXPECT_EQ(mru, 576u);
    EXPECT_EQ(again.str(), "FFFFFFFF");
    EXPECT_EQ(authentication, 0u);
    EXPECT_EQ(quality, 0xC025u);
    EXPECT_EQ(magic, 0x87FEu);
    EXPECT_EQ(pfc, 1);
    EXPECT_EQ(acfc, 1);
    EXPECT_EQ(callback, 1);
    // A link that negotiates no authentication has no challenge to send.
    SetPPPEventT("Up", 0);
    SetPPPEventT("Open", 0);
    EXPECT_EQ(Authenticate(show), 0);
}

TEST_F(Ppp_Calls, the_secret_is_the_configured_ppp_information) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(SetPPPInfo("orchid"), 0);
    Owned_Text info;
    EXPECT_EQ(GetPPPInfo(info.out()), 0);
    EXPECT_EQ(info.str(), "orchid");
}

TEST_F(Ppp_Calls, a_raw_packet_is_chosen_by_name_and_leaves_the_automaton) {
    ASSERT_EQ(init(), 0);
    Owned_Text frame;
    // "Echo" is not a whole packet name, so it is refused with -1 and nothing is built.
    EXPECT_EQ(SendLCPRawMessage("Echo", frame.out(), 5, show), -1);
    // The frame is still built and returned as hexadecimal text, one octet per entry each followed
    // by a blank; the answer 1 reports the missing line.
    EXPECT_EQ(SendLCPRawMessage("Terminate-Ack", frame.out(), 5, show), 1);  // no line
    EXPECT_EQ(frame.str(), "7E FF 7D 23 C0 21 7D 26 7D 25 7D 20 7D 24 91 81 7E ");
    // Sending a raw packet leaves the automaton where init put it.
    EXPECT_EQ(GetLinkState(), 0);
}

// The link on a pseudo-terminal: the far end reads what StartPPP writes.
TEST_F(Ppp_Calls, start_ppp_writes_the_configure_request_to_the_line) {
    Pty_Pair line;
    // The engine opens the terminal side of the pair at 9600 baud, so the test can read the far
    // side.
    ASSERT_EQ(Init(line.terminal_name().c_str(), 9600, nullptr, QV_ROLE_CENTRAL, nullptr, nullptr, 0), 0);
    EXPECT_EQ(StartPPP(show), 0);
    // The whole frame is compared octet by octet, both flags included.
    const std::vector<uint8_t> expected = {0x7E, 0xFF, 0x7D, 0x23, 0xC0, 0x21, 0x7D, 0x21, 0x7D, 0x20, 0x7D,
                                           0x20, 0x7D, 0x2D, 0x7D, 0x21, 0x7D, 0x24, 0x7D, 0x25, 0xDC, 0x7D,
                                           0x23, 0x7D, 0x25, 0xC2, 0x23, 0x7D, 0x25, 0x92, 0x7D, 0x3D, 0x7E};
    // Reads exactly as many octets as the expected frame holds.
    EXPECT_EQ(line.read(expected.size()), expected);
    // The send is shown in two calls: a label, then the frame as hexadecimal text.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], " Sent: ");
    EXPECT_EQ(shown[1].substr(0, 18), "7E FF 7D 23 C0 21 ");
    EXPECT_EQ(GetLinkState(), 6);
    EXPECT_EQ(GetLinkPhase(), 1);
}

// Atomics, because note_status runs on the receiver thread while the test polls. They start at -1
// so that the starting state 0 is never mistaken for a report.
std::atomic<int32_t> reported_state{-1};
std::atomic<int32_t> reported_phase{-1};
// Only the state and phase arguments are kept; the rest of the report is ignored.
void note_status(int32_t, int32_t, int32_t state, int32_t phase, const char*, int32_t, int32_t, int32_t, int32_t) {
    reported_state = state;
    reported_phase = phase;
}

// The receiver thread's status reports carry the link's state and phase; a
// PPP line answers the link event without writing anything.
TEST_F(Ppp_Calls, the_status_reports_the_link_state_and_phase) {
    Pty_Pair line;
    ASSERT_EQ(Init(line.terminal_name().c_str(), 9600, nullptr, QV_ROLE_CENTRAL, nullptr, nullptr, 0), 0);
    ASSERT_EQ(SetLinkType(QV_LINK_PPP), 0);
    ASSERT_EQ(StartReceiverThread(nullptr, note_status), 0);
    EXPECT_EQ(StartPPP(nullptr), 0);
    // Polls every 20 ms for up to 3 seconds until a report of state 6 and phase 1 arrives.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while ((reported_state != 6 || reported_phase != 1) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(reported_state, 6);
    EXPECT_EQ(reported_phase, 1);
    EXPECT_EQ(GetConnectionState(), QV_CONNECTION_STATE_CONNECTED);  // a serial line is connected once its thread runs
    // Drains what StartPPP wrote, so that the later check sees only octets written after
    // APISetLinkEvent.
    line.read_available();
    APISetLinkEvent();
    // Waits 300 ms so that a write, if one came, would have reached the far side before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(line.read_available().empty());
}

}  // namespace
