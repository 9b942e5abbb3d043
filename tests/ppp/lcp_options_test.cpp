// The option set this side offers, the check of a peer's Configure-Request
// option by option, the Ack, Nak and Reject that answer it, and received
// packets whose fields run past their end.
#include <gtest/gtest.h>

#include "ppp/lcp_options.h"
#include "tests/ppp/ppp_fixture.h"

namespace {

// Unwraps the parse result as an option list; if parse_options returns its other alternative,
// std::get throws, so a table row that does not parse fails the test.
std::vector<Lcp_Option> options_of(const Ppp_Bytes& octets) {
    return std::get<std::vector<Lcp_Option>>(parse_options(octets));
}

TEST(Lcp_Options, defaults_enable_mru_and_authentication) {
    const Lcp_Options options;
    // With the defaults, only types 1 and 3 are offered. The encoding is MRU (type 1, length 4,
    // 0x05DC = 1500) followed by CHAP with MD5 (type 3, length 5, 0xC223, 0x05). The magic number
    // 0x12345678 passed in is left out because it is not enabled.
    EXPECT_EQ(options.enabled_types(), (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(encode_request_options(options, 0x12345678),
              (Ppp_Bytes{0x01, 0x04, 0x05, 0xDC, 0x03, 0x05, 0xC2, 0x23, 0x05}));
}

// The maximum receive unit and the map go as set, the magic number is the
// link's own.
TEST(Lcp_Options, every_option_enabled_goes_in_the_order_of_the_set_with_its_value) {
    Lcp_Options options;
    options.maximum_receive_unit = 576;
    options.async_control_character_map = "0";
    options.authentication_protocol = kPapProtocol;
    options.quality_protocol = 1;
    options.magic_number = 12345;
    options.protocol_field_compression = 1;
    options.address_control_field_compression = 1;
    options.reserved = 1;
    options.fcs_alternatives = 1;
    options.self_describing_pad = 1;
    options.numbered_mode = 1;
    options.callback = 1;
    options.further_flag = 1;
    // Type 0 comes after 8, so the list follows the order of the set rather than numeric order.
    EXPECT_EQ(options.enabled_types(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 7, 8, 0, 9, 10, 11, 13, 16}));
    // Only types 1 to 8 are encoded; 0, 9, 10, 11, 13 and 16 are absent. MRU 576 becomes 0x0240
    // and map "0" becomes four zero octets. The authentication field still carries CHAP with MD5
    // despite kPapProtocol. The magic option carries the 0x12345678 passed here, not the 12345
    // set.
    EXPECT_EQ(encode_request_options(options, 0x12345678),
              (Ppp_Bytes{0x01, 0x04, 0x02, 0x40, 0x02, 0x06, 0x00, 0x00, 0x00, 0x00, 0x03, 0x05, 0xC2, 0x23, 0x05,
                         0x04, 0x04, 0xC0, 0x25, 0x05, 0x06, 0x12, 0x34, 0x56, 0x78, 0x07, 0x02, 0x08, 0x02}));
    // Only the first 10 octets are compared: MRU 1492 encodes as 0x05D4 and the map text
    // "0x000A0000" as 00 0A 00 00.
    options.maximum_receive_unit = 1492;
    options.async_control_character_map = "0x000A0000";
    const Ppp_Bytes sent = encode_request_options(options, 1);
    EXPECT_EQ(Ppp_Bytes(sent.begin(), sent.begin() + 10), (Ppp_Bytes{0x01, 0x04, 0x05, 0xD4, 0x02, 0x06, 0x00, 0x0A, 0x00, 0x00}));
}

TEST(Lcp_Options, a_map_text_that_is_no_number_escapes_every_control_character) {
    const struct {
        const char* text;
        uint32_t map;
    } cases[] = {{"FFFFFF20", 0xFFFFFF20}, {"0x0", 0}, {"0", 0}, {"a", 0xA}, {"map", 0xFFFFFFFF}, {"1 2", 0xFFFFFFFF}};
    for (const auto& c : cases) EXPECT_EQ(control_character_map(c.text), c.map) << c.text;
}

TEST(Lcp_Options, pap_still_offers_chap_with_md5) {
    Lcp_Options options;
    options.authentication_protocol = kPapProtocol;
    // Asking for PAP still yields the same octets as the defaults, with CHAP and algorithm 0x05.
    EXPECT_EQ(encode_request_options(options, 7), (Ppp_Bytes{0x01, 0x04, 0x05, 0xDC, 0x03, 0x05, 0xC2, 0x23, 0x05}));
}

// One peer Configure-Request, given as its option octets, with the event the check must raise and
// the exact Nak and Reject option octets it must build; an empty list means none.
struct Check_Row {
    const char* what;
    Ppp_Bytes options;
    Lcp_Event event;
    Ppp_Bytes nak;
    Ppp_Bytes reject;
};

// Where a row expects both a Nak and a Reject list, the event is rcr_rej, so a reject outranks a
// nak.
const Check_Row kChecks[] = {
    {"MRU 1500, ACCM zero, CHAP with MD5", {0x01, 0x04, 0x05, 0xDC, 0x02, 0x06, 0, 0, 0, 0, 0x03, 0x05, 0xC2, 0x23, 0x05},
     Lcp_Event::rcr_plus, {}, {}},
    {"no options", {}, Lcp_Event::rcr_plus, {}, {}},
    {"MRU 1492", {0x01, 0x04, 0x05, 0xD4}, Lcp_Event::rcr_nak, {0x01, 0x04, 0x05, 0xDC}, {}},
    {"a map other than zero", {0x02, 0x06, 0xFF, 0xFF, 0xFF, 0xFF}, Lcp_Event::rcr_nak,
     {0x02, 0x06, 0, 0, 0, 0}, {}},
    {"PAP", {0x03, 0x04, 0xC0, 0x23}, Lcp_Event::rcr_nak, {0x03, 0x05, 0xC2, 0x23, 0x05}, {}},
    {"CHAP with another algorithm", {0x03, 0x05, 0xC2, 0x23, 0x80}, Lcp_Event::rcr_nak,
     {0x03, 0x05, 0xC2, 0x23, 0x05}, {}},
    {"a quality protocol", {0x04, 0x04, 0xC0, 0x25}, Lcp_Event::rcr_nak, {0x04, 0x04, 0xC0, 0x25}, {}},
    {"a magic number is recorded, not naked", {0x05, 0x06, 1, 2, 3, 4}, Lcp_Event::rcr_plus, {}, {}},
    // A Nak proposes another number, never 0 (RFC 1661 section 6.4).
    {"a magic number of zero is naked", {0x05, 0x06, 0, 0, 0, 0}, Lcp_Event::rcr_nak, {0x05, 0x06, 0x0B, 0xAD, 0xF0, 0x0D},
     {}},
    {"this side's own magic number is naked", {0x05, 0x06, 0xC0, 0xFF, 0xEE, 0x00}, Lcp_Event::rcr_nak,
     {0x05, 0x06, 0x0B, 0xAD, 0xF0, 0x0D}, {}},
    {"protocol field compression", {0x01, 0x04, 0x05, 0xDC, 0x07, 0x02}, Lcp_Event::rcr_rej, {}, {0x07, 0x02}},
    {"address and control field compression", {0x08, 0x02}, Lcp_Event::rcr_rej, {}, {0x08, 0x02}},
    {"type 0 stops the check at once", {0x00, 0x03, 0x09, 0x01, 0x04, 0x05, 0xD4}, Lcp_Event::rcr_rej, {},
     {0x00, 0x03, 0x09}},
    {"options copied on reject", {0x09, 0x03, 0x01, 0x0A, 0x03, 0x02, 0x0B, 0x02, 0x0D, 0x03, 0x06, 0x10, 0x02},
     Lcp_Event::rcr_rej, {}, {0x09, 0x03, 0x01, 0x0A, 0x03, 0x02, 0x0B, 0x02, 0x0D, 0x03, 0x06, 0x10, 0x02}},
    {"other types are left out of the reject", {0x06, 0x06, 0, 0, 0, 0, 0x11, 0x04, 0x05, 0xDC},
     Lcp_Event::rcr_rej, {}, {}},
    {"a nak stops at an option it has no proposal for", {0x01, 0x04, 0x05, 0xD4, 0x07, 0x02, 0x04, 0x04, 0xC0, 0x25},
     Lcp_Event::rcr_rej, {0x01, 0x04, 0x05, 0xDC}, {0x07, 0x02}},
};

TEST(Lcp_Options, a_peer_request_is_checked_and_answered_option_by_option) {
    for (const Check_Row& row : kChecks) {
        SCOPED_TRACE(row.what);
        const auto options = options_of(row.options);
        // Rows carrying C0 FF EE 00 are sending this side's own number back. kProposal is the
        // value every magic-number Nak must offer in its place.
        constexpr uint32_t kOurs = 0xC0FFEE00, kProposal = 0x0BADF00D;
        EXPECT_EQ(check_request(options, kOurs).event, row.event);
        EXPECT_EQ(nak_options(options, kOurs, kProposal), row.nak);
        EXPECT_EQ(reject_options(options), row.reject);
    }
    // Without this side's number, a nonzero peer number is still recorded as its four raw octets.
    const Request_Check magic = check_request(options_of({0x05, 0x06, 1, 2, 3, 4}));
    EXPECT_TRUE(magic.has_magic_number);
    EXPECT_EQ(magic.magic_number, (Ppp_Bytes{1, 2, 3, 4}));
}

// The magic number offered is random per negotiation of the link (RFC 1661
// section 6.4): two stations, or one opening the link again, do not take each
// other for a looped-back link; a peer that sends it back is naked.
TEST(Lcp_Options, the_magic_number_is_random_per_link_and_never_zero) {
    Test_Clock clock;
    Lcp_Options options;
    options.magic_number = 1;  // offered
    // Skips the 4-octet header of the first packet sent and returns the magic option's value, or
    // an empty list if it is absent.
    const auto magic_of = [](const Lcp_Output& output) {
        const Ppp_Bytes& packet = output.packets.at(0).octets;
        const auto options = options_of(Ppp_Bytes(packet.begin() + 4, packet.end()));
        for (const Lcp_Option& option : options)
            if (option.type == lcp_option::kMagicNumber) return option.value;
        return Ppp_Bytes{};
    };
    // Different random seeds are what must make the two links' offered numbers differ; the 1 in
    // options only turns the option on.
    PPP first(clock.source(), seeded_random(1));
    PPP second(clock.source(), seeded_random(2));
    first.set_options(options);
    second.set_options(options);
    first.raise(code(Lcp_Event::up));
    second.raise(code(Lcp_Event::up));
    const Ppp_Bytes mine = magic_of(first.raise_and_serialise(code(Lcp_Event::open)));
    const Ppp_Bytes theirs = magic_of(second.raise_and_serialise(code(Lcp_Event::open)));
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_NE(mine, (Ppp_Bytes{0, 0, 0, 0}));
    EXPECT_NE(mine, theirs);

    // Its own number coming back is naked with another, never 0.
    Ppp_Bytes looped = {0x01, 0x09, 0x00, 0x0A, 0x05, 0x06};
    looped.insert(looped.end(), mine.begin(), mine.end());
    const Lcp_Output nak = first.receive_lcp(looped);
    ASSERT_FALSE(nak.packets.empty());
    const Ppp_Bytes& reply = nak.packets.back().octets;
    ASSERT_EQ(reply.size(), 10u);
    EXPECT_EQ(reply[0], 0x03);  // Configure-Nak
    // The proposed number starts at offset 6, after the 4-octet header and the option's type and
    // length octets.
    const Ppp_Bytes proposed(reply.begin() + 6, reply.end());
    EXPECT_NE(proposed, mine);
    EXPECT_NE(proposed, (Ppp_Bytes{0, 0, 0, 0}));

    // The next negotiation of the link offers another number.
    first.raise(code(Lcp_Event::close));
    first.raise(code(Lcp_Event::down));
    first.raise(code(Lcp_Event::up));
    EXPECT_NE(magic_of(first.raise_and_serialise(code(Lcp_Event::open))), mine);
}

TEST(Lcp_Options, replies_carry_the_received_identifier) {
    Test_Clock clock;
    PPP ppp(clock.source(), seeded_random());
    drive(ppp, route_to(Lcp_State::req_sent));
    // Identifier 0x77 and length 0x0D = 13, which is 4 header octets plus the 4-octet MRU option
    // and the 5-octet CHAP option.
    const Ppp_Bytes request{0x01, 0x77, 0x00, 0x0D, 0x01, 0x04, 0x05, 0xDC, 0x03, 0x05, 0xC2, 0x23, 0x05};
    const Lcp_Output ack = ppp.receive_lcp(request);
    ASSERT_EQ(ack.packets.size(), 1u);
    // The Ack changes only the code to 2, keeping the identifier, length and options unchanged.
    EXPECT_EQ(ack.packets[0].octets, (Ppp_Bytes{0x02, 0x77, 0x00, 0x0D, 0x01, 0x04, 0x05, 0xDC, 0x03, 0x05, 0xC2,
                                                0x23, 0x05}));
    EXPECT_EQ(ack.packets[0].name, "LCP Configure Ack");

    const Lcp_Output nak = ppp.receive_lcp(Ppp_Bytes{0x01, 0x78, 0x00, 0x08, 0x01, 0x04, 0x05, 0xD4});
    ASSERT_EQ(nak.packets.size(), 1u);
    // MRU 1492 is naked with code 3, proposing 1500 under the request's identifier 0x78.
    EXPECT_EQ(nak.packets[0].octets, (Ppp_Bytes{0x03, 0x78, 0x00, 0x08, 0x01, 0x04, 0x05, 0xDC}));

    const Lcp_Output reject = ppp.receive_lcp(Ppp_Bytes{0x01, 0x79, 0x00, 0x06, 0x07, 0x02});
    ASSERT_EQ(reject.packets.size(), 1u);
    // Protocol field compression is rejected with code 4, copied unchanged.
    EXPECT_EQ(reject.packets[0].octets, (Ppp_Bytes{0x04, 0x79, 0x00, 0x06, 0x07, 0x02}));

    const Lcp_Output terminate = ppp.receive_lcp(Ppp_Bytes{0x05, 0x7A, 0x00, 0x04});
    ASSERT_EQ(terminate.packets.size(), 1u);
    // A Terminate-Request (code 5, header only) is answered by a Terminate-Ack (code 6) with the
    // same identifier.
    EXPECT_EQ(terminate.packets[0].octets, (Ppp_Bytes{0x06, 0x7A, 0x00, 0x04}));
}

TEST(Lcp_Options, octets_after_the_length_are_padding) {
    PPP ppp;
    drive(ppp, route_to(Lcp_State::req_sent));
    // The length field of 8 covers the header and the MRU option only. The trailing 07 02 is
    // ignored rather than rejected, so the Ack holds just the MRU option with length 8.
    const Lcp_Output ack = ppp.receive_lcp(Ppp_Bytes{0x01, 0x10, 0x00, 0x08, 0x01, 0x04, 0x05, 0xDC, 0x07, 0x02});
    ASSERT_EQ(ack.packets.size(), 1u);
    EXPECT_EQ(ack.packets[0].octets, (Ppp_Bytes{0x02, 0x10, 0x00, 0x08, 0x01, 0x04, 0x05, 0xDC}));
}

struct Refused_Row {
    const char* what;
    Ppp_Bytes packet;
    const char* refusal;
};

// Each packet breaks one bound. For example, the second declares 0x0A = 10 octets but holds 6, and
// the last but three declares 5, which leaves only the type octet of its option.
const Refused_Row kRefused[] = {
    {"shorter than the header", {0x01, 0x02, 0x00}, lcp_refusal::kShorterThanHeader},
    {"a length field larger than the packet", {0x01, 0x02, 0x00, 0x0A, 0x01, 0x04}, lcp_refusal::kLengthPastEnd},
    {"a length field below the header", {0x09, 0x02, 0x00, 0x02}, lcp_refusal::kLengthBelowHeader},
    {"an option length past the end", {0x01, 0x02, 0x00, 0x0A, 0x01, 0x04, 0x05, 0xDC, 0x03, 0x05},
     lcp_refusal::kOptionPastEnd},
    {"an option length past the packet's length", {0x01, 0x02, 0x00, 0x07, 0x01, 0x04, 0x05, 0xDC},
     lcp_refusal::kOptionPastEnd},
    {"an option length of 1", {0x01, 0x02, 0x00, 0x06, 0x01, 0x01}, lcp_refusal::kOptionTooShort},
    {"an option length of 0", {0x01, 0x02, 0x00, 0x06, 0x05, 0x00}, lcp_refusal::kOptionTooShort},
    {"an option cut after its type", {0x01, 0x02, 0x00, 0x05, 0x01}, lcp_refusal::kOptionPastEnd},
    {"a Configure-Ack with an option past the end", {0x02, 0x00, 0x00, 0x06, 0x01, 0x09}, lcp_refusal::kOptionPastEnd},
    {"a Configure-Reject with an option below 2", {0x04, 0x00, 0x00, 0x06, 0x07, 0x00}, lcp_refusal::kOptionTooShort},
};

// Each row uses a fresh automaton in req_sent. A refused packet must produce no reply, no state
// change and no recorded packet (code 0), and a valid MRU-1500 request afterwards must still be
// acked and move the state to ack_sent.
TEST(Lcp_Options, a_packet_whose_fields_run_past_its_end_is_refused_and_the_automaton_goes_on) {
    for (const Refused_Row& row : kRefused) {
        SCOPED_TRACE(row.what);
        Test_Clock clock;
        PPP ppp(clock.source(), seeded_random());
        drive(ppp, route_to(Lcp_State::req_sent));
        const Lcp_Output output = ppp.receive_lcp(row.packet);
        EXPECT_EQ(output.refusal, row.refusal);
        EXPECT_TRUE(output.packets.empty());
        EXPECT_EQ(ppp.state(), Lcp_State::req_sent);
        EXPECT_EQ(ppp.received_packet().code, 0);
        // The next good packet is handled.
        const Lcp_Output ack =
            ppp.receive_lcp(Ppp_Bytes{0x01, 0x05, 0x00, 0x08, 0x01, 0x04, 0x05, 0xDC});
        EXPECT_EQ(packet_codes(ack), std::vector<int>{2});
        EXPECT_EQ(ppp.state(), Lcp_State::ack_sent);
    }
}

}  // namespace
