/*
 * Checks PMPP from both ends: encode builds a flagged, stuffed frame with a trailing FCS and
 * reports where each field starts, add_received_octet gathers a line's octets from flag to flag,
 * and decode splits a gathered frame into address, control, IPI and information or throws a typed
 * exception. The fixture gives PMPP one Random_Source and a trace sink. It keeps a second
 * generator with the same seed, so a test can replay the draws that error injection makes.
 * Expected frames come from the local helpers, which append the FCS before stuffing, so a flag or
 * escape octet inside the FCS is escaped like any other.
 */
#include "datalink/pmpp.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "base/random_source.h"
#include "datalink/crc.h"
#include "datalink/hdlc_addr.h"
#include "datalink/octet_stuffing.h"
#include "datalink/pmpp_exception.h"
#include "field/error_injection.h"
#include "tests/support/thrown_text.h"

namespace {

using Positions = std::array<size_t, pmpp::kFieldPositionCount>;

// The frame for a body's fields with an FCS value: stuffed and flagged.
Bytes framed_with_fcs(const Bytes& fields, uint16_t fcs) {
    // Works on a copy so the caller's fields keep no FCS; the FCS is appended before stuffing,
    // which is how the third plain case gets its escaped FCS octet.
    Bytes body = fields;
    CRC::append(body, fcs);
    // The flags sit outside the stuffed part, so they are the only unescaped flag octets in the
    // frame.
    Bytes frame{0x7E};
    append_stuffed(frame, body);
    frame.push_back(0x7E);
    return frame;
}

// The same with the right FCS.
Bytes framed(const Bytes& fields) { return framed_with_fcs(fields, CRC::calculate(fields)); }

// Sets each listed switch on a fresh Error_Mode; naming a switch twice only sets it again.
Error_Mode mode_with(std::initializer_list<Error_Switch> switches) {
    Error_Mode mode;
    for (Error_Switch which : switches) mode.set(which, true);
    return mode;
}

// Member order matters: random and trace are declared before pmpp, so both exist when pmpp's
// constructor receives them.
class Pmpp : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 20240611;

    // The defaults (address 1, group 0, "Class B") give the frame most expected octets below are
    // written for, starting 0x05, 0x13, 0xC1.
    Sent_Frame encode(const Bytes& information, int32_t address = 1, int32_t group = 0,
                      const char* class_name = "Class B") {
        return pmpp.encode(information, address, group, class_name);
    }
    // Group and class are fixed here; only the frame faults of the mode reach the encoder.
    Sent_Frame inject(const Error_Mode& mode, const Bytes& information, int32_t address = 1) {
        return pmpp.encode(information, address, 0, "Class B", mode.frame_faults());
    }
    // Decodes a frame given as its octets.
    Raw_Message decoded(const Bytes& frame, Decode_Result* result = nullptr) {
        Raw_Message message;
        message.octets = frame;
        const Decode_Result got = pmpp.decode(message);
        if (result != nullptr) *result = got;
        return message;
    }
    // Feeds octets to the assembly one by one: the frame completed by the
    // last of them.
    Raw_Message assembled(const Bytes& octets) {
        Raw_Message frame;
        for (size_t i = 0; i < octets.size(); ++i) {
            // The fixed time stamp lets tests confirm that the completed frame carries the stamp
            // of the octet that closed it.
            const bool complete = pmpp.add_received_octet(frame, octets[i], "12:00:00.000");
            EXPECT_EQ(complete, i + 1 == octets.size()) << "octet " << i;
        }
        return frame;
    }

    // The text of what decoding the frame throws.
    template <typename Kind>
    std::string refusal(const Bytes& frame) {
        // The decoded message is discarded; only the exception's type and text matter here.
        return thrown_text<Kind>([&] { decoded(frame); });
    }
    // Both generators from the seed again.
    void restart() {
        random.seed(kSeed);
        replay.seed(kSeed);
    }

    Random_Source random{kSeed};
    // Never passed to PMPP, so its draws are only the test's predictions of what random yields
    // next.
    Random_Source replay{kSeed};  // the same draws, to predict them
    std::string trace;
    // Every text PMPP reports is appended, so tests search the whole history rather than the last
    // line.
    PMPP pmpp{random, [this](std::string_view text) { trace += text; }};
};

// Each case pins the exact octets, the start of every field and the IPI length.
TEST_F(Pmpp, PlainFramesOctetForOctet) {
    const struct {
        Bytes information;
        int32_t address;
        int32_t group;
        const char* class_name;
        Bytes frame;
        Positions positions;
        uint16_t ipi_length;
    } cases[] = {
        // One-octet address, Class B IPI.
        {{0x30, 0x00},
         1,
         0,
         "Class B",
         {0x7E, 0x05, 0x13, 0xC1, 0x30, 0x00, 0xAB, 0xE9, 0x7E},
         {0, 1, 2, 3, 4, 6, 8},
         1},
        // Two-octet address, no IPI, flag and escape in the information.
        {{0x30, 0x7E, 0x7D},
         100,
         0,
         "POLL",
         {0x7E, 0x02, 0x91, 0x13, 0x30, 0x7D, 0x5E, 0x7D, 0x5D, 0xFC, 0x68, 0x7E},
         {0, 1, 3, 4, 4, 9, 11},
         0},
        // The FCS itself holds an escape octet.
        {{0x14}, 1, 0, "Class B", {0x7E, 0x05, 0x13, 0xC1, 0x14, 0xAF, 0x7D, 0x5D, 0x7E}, {0, 1, 2, 3, 4, 5, 8}, 1},
        // Address 255, or the group argument 255: address and FCS only.
        {{0x30, 0x00}, 255, 0, "Class B", {0x7E, 0x05, 0x33, 0xE7, 0x72, 0x7E}, {0, 1, 3, 3, 3, 3, 5}, 0},
        {{0x30, 0x00}, 255, 1, "Class B", {0x7E, 0x05, 0x33, 0xE7, 0x72, 0x7E}, {0, 1, 3, 3, 3, 3, 5}, 0},
        {{0x30, 0x00}, 1, 255, "Class B", {0x7E, 0x07, 0xC7, 0x84, 0x7E}, {0, 1, 2, 2, 2, 2, 4}, 0},
    };
    // Positions read in frame order: opening flag, address, control, IPI, information, FCS,
    // closing flag. An absent field takes the start of the next one, e.g. in the second case IPI
    // and information both start at 4, and the FCS starts at 9 after the five stuffed information
    // octets 30 7D 5E 7D 5D.
    for (const auto& c : cases) {
        const Sent_Frame sent = encode(c.information, c.address, c.group, c.class_name);
        EXPECT_EQ(sent.octets, c.frame) << c.address;
        EXPECT_EQ(sent.positions, c.positions) << c.address;
        EXPECT_EQ(sent.ipi_length, c.ipi_length) << c.address;
    }
}

// Positions count stuffed octets: the address's leading flag octet becomes 7D 5E, so control
// starts at 4 instead of 3, and the information 7D 30 is stuffed to 7D 5D 30, which fills 6 to 8
// and puts the FCS at 9.
TEST_F(Pmpp, FieldPositionsFollowStuffedFields) {
    // Address 4095 starts with 0x7E; the frame's fields shift with it.
    const Sent_Frame sent = encode({0x7D, 0x30}, 4095, 0, "Class B");
    EXPECT_EQ(Bytes(sent.octets.begin(), sent.octets.begin() + 4), (Bytes{0x7E, 0x7D, 0x5E, 0xFD}));
    EXPECT_EQ(sent.positions[pmpp::kControlPosition], 4u);
    EXPECT_EQ(sent.octets[4], 0x13);
    EXPECT_EQ(sent.positions[pmpp::kIpiPosition], 5u);
    EXPECT_EQ(sent.positions[pmpp::kInformationPosition], 6u);
    EXPECT_EQ(sent.positions[pmpp::kFcsPosition], 9u);
    EXPECT_EQ(sent.positions[pmpp::kClosingFlagPosition], sent.octets.size() - 1);
}

TEST_F(Pmpp, FramesComeBackThroughAssemblyAndDecode) {
    Bytes stuffing_heavy;
    // 300 octets, each a flag or an escape, so stuffing doubles this information field.
    for (int i = 0; i < 300; ++i) stuffing_heavy.push_back(i % 2 ? 0x7E : 0x7D);
    Bytes every_octet;
    // All 256 octet values, so every value passes through stuffing and unstuffing once.
    for (unsigned octet = 0; octet < 256; ++octet) every_octet.push_back(static_cast<uint8_t>(octet));
    const struct {
        Bytes information;
        int32_t address;
        int32_t group;
    } cases[] = {
        {{0x30, 0x05, 0x02, 0x01, 0x00}, 0, 0},
        {every_octet, 63, 1},
        {stuffing_heavy, 64, 0},
        {{0x30}, 4095, 1},
        {{0xA2, 0x00}, 8191, 0},
        {{}, 100, 0},
    };
    for (const auto& c : cases) {
        const Sent_Frame sent = encode(c.information, c.address, c.group);
        Raw_Message frame = assembled(sent.octets);
        EXPECT_EQ(frame.octets, sent.octets);
        EXPECT_EQ(frame.time_stamp, "12:00:00.000");
        const Decode_Result result = pmpp.decode(frame);
        EXPECT_EQ(result, (Decode_Result{0, 0xC1})) << c.address;
        // Any nonzero group argument decodes as the group flag, as the case with group 1 shows.
        EXPECT_EQ(frame.address, HDLC_Addr(c.address, c.group != 0)) << c.address;
        EXPECT_EQ(frame.control, 0x13);
        EXPECT_EQ(frame.ipi, IPI(1, 0xC1));
        EXPECT_EQ(frame.information, c.information) << c.address;
        // Decoding keeps the residue the CRC leaves over the whole body, address through FCS.
        EXPECT_EQ(frame.fcs_residue, CRC::kGoodResidue);
    }
}

TEST_F(Pmpp, DecodeAcceptsEachControlAndAFrameWithoutInformation) {
    // The same two-octet address and the two-octet IPI, 0xC0 0x21, read as IPI(2, 0xC021), with
    // each of three controls.
    for (uint8_t control : {0x03, 0x13, 0x33}) {
        const Raw_Message message = decoded(framed({0x02, 0x91, control, 0xC0, 0x21, 0x01, 0x02}));
        EXPECT_EQ(message.control, control);
        EXPECT_EQ(message.address.value(), 0x0291);
        EXPECT_EQ(message.ipi, IPI(2, 0xC021));
        EXPECT_EQ(message.information, (Bytes{0x01, 0x02}));
    }
    // What address 255 produces: one-octet address 05, control 33, the FCS.
    Decode_Result result{7, 7};
    const Raw_Message bare = decoded(encode({0x30}, 255).octets, &result);
    EXPECT_EQ(result, (Decode_Result{Decode_Result::kNoInformation, 0}));
    EXPECT_EQ(bare.address.value(), 0x05);
    EXPECT_EQ(bare.control, 0x33);
    EXPECT_TRUE(bare.information.empty());
    // Body length 4 is the unstuffed body 05 33 E7 72: address, control and the two FCS octets.
    EXPECT_NE(trace.find(pmpp_trace::kBodyLength + std::string("4")), std::string::npos) << trace;
}

// The order of checks shows in the cases: size, then flags, then FCS, then address, control and
// IPI.
TEST_F(Pmpp, EachMalformedFrameWithItsException) {
    EXPECT_EQ(refusal<InvalidLengthException>({}), pmpp_error::kShorterThanTwo) << "empty";
    EXPECT_EQ(refusal<InvalidLengthException>({0x7E}), pmpp_error::kShorterThanTwo) << "one flag";
    EXPECT_EQ(refusal<InvalidByteSequenceException>({0x05, 0x13, 0x7E}), pmpp_error::kInvalidByteSequence)
        << "no opening flag";
    EXPECT_EQ(refusal<InvalidByteSequenceException>({0x7E, 0x05, 0x13}), pmpp_error::kInvalidByteSequence)
        << "no closing flag";
    // Two flags leave an empty body, and one octet leaves no room for a two-octet FCS.
    EXPECT_EQ(refusal<CRCException>({0x7E, 0x7E}), pmpp_error::kCrcCannotBeValidated) << "two flags";
    EXPECT_EQ(refusal<CRCException>({0x7E, 0x05, 0x7E}), pmpp_error::kCrcCannotBeValidated) << "one octet";
    Bytes damaged = framed({0x05, 0x13, 0xC1, 0x30});
    // Frame index 4 is the information octet 0x30; flipping its low bit gives 0x31, which needs no
    // escape, so only the FCS fails.
    damaged[4] ^= 0x01;
    EXPECT_EQ(refusal<CRCException>(damaged), pmpp_error::kInvalidCrc) << "damaged";
    // A good FCS over no fields passes the CRC and then fails on the address, so the FCS is
    // checked before any field.
    EXPECT_EQ(refusal<InvalidLengthException>(framed({})), pmpp_error::kAddressLength) << "FCS only";
    EXPECT_EQ(refusal<InvalidLengthException>(framed({0x02})), pmpp_error::kAddressLength) << "address cut short";
    EXPECT_EQ(refusal<InvalidLengthException>(framed({0x05})), pmpp_error::kNoControlField) << "no control";
    // An unknown control raises InvalidControlException, yet its text is the general byte-sequence
    // message.
    EXPECT_EQ(refusal<InvalidControlException>(framed({0x05, 0x14, 0xC1})), pmpp_error::kInvalidByteSequence)
        << "control 14";
    EXPECT_EQ(refusal<InvalidByteSequenceException>(framed({0x05, 0x13, 0xC3, 0x30})), pmpp_error::kInvalidIpi)
        << "IPI C3";
    // 0xC0 starts a two-octet IPI, so a body that ends after it is cut short.
    EXPECT_EQ(refusal<InvalidByteSequenceException>(framed({0x05, 0x13, 0xC0})), pmpp_error::kInvalidIpi)
        << "IPI cut short";
}

TEST_F(Pmpp, ALoneEscapeBeforeTheClosingFlagIsAGeneralDataLinkFailure) {
    // The smallest frame that shows it: the body's last octet is an escape.
    static_assert(!std::is_base_of_v<PMPP_Exception, Dangling_Escape_Exception>);
    // Checked at compile time: the escape failure belongs to the recovery hierarchy, not to
    // PMPP_Exception, so handlers for PMPP failures do not catch it.
    static_assert(std::is_base_of_v<RecoverException, Dangling_Escape_Exception>);
    // The body 05 13 C1 7D ends on an escape with no octet after it to unescape.
    EXPECT_EQ(refusal<Dangling_Escape_Exception>({0x7E, 0x05, 0x13, 0xC1, 0x7D, 0x7E}),
              stuffing_error::kDanglingEscape);
}

// The first decode fills the fields; the second frame fails on its control, and the earlier fields
// must survive untouched.
TEST_F(Pmpp, AFailedDecodeDeliversNoField) {
    Raw_Message message = decoded(framed({0x05, 0x13, 0xC1, 0x30}));
    message.octets = framed({0x02, 0x91, 0x14, 0xC1, 0x31});
    EXPECT_THROW(pmpp.decode(message), InvalidByteSequenceException);
    EXPECT_EQ(message.address.value(), 0x05);
    EXPECT_EQ(message.control, 0x13);
    EXPECT_EQ(message.information, Bytes{0x30});
}

TEST_F(Pmpp, AssemblyFromFlagToFlag) {
    Raw_Message frame;
    // Before any flag an octet is refused; the check below shows it leaves no octet and no trace
    // behind.
    EXPECT_EQ(thrown_text<InvalidByteSequenceException>([&] { pmpp.add_received_octet(frame, 0x05, "t"); }),
              pmpp_error::kOctetBeforeFlag);
    EXPECT_TRUE(frame.octets.empty());
    EXPECT_TRUE(trace.empty());

    // Returns true only for the flag that closes a frame; the opening flag and the body octets
    // return false.
    EXPECT_FALSE(pmpp.add_received_octet(frame, 0x7E, "t1"));
    EXPECT_EQ(trace, pmpp_trace::kOpeningFlag);
    EXPECT_FALSE(pmpp.add_received_octet(frame, 0x05, "t2"));
    EXPECT_TRUE(pmpp.add_received_octet(frame, 0x7E, "t3"));
    EXPECT_EQ(trace, std::string(pmpp_trace::kOpeningFlag) + pmpp_trace::kClosingFlag);
    EXPECT_EQ(frame.octets, (Bytes{0x7E, 0x05, 0x7E}));
    EXPECT_EQ(frame.time_stamp, "t3");

    // Two flags in a row are an empty frame: dropped, and the second flag
    // opens the next frame, so the line keeps its frames after noise.
    Raw_Message shared;
    // The first flag opens a frame, and each further flag would close an empty one, which is
    // dropped and reopened, so only one flag is held.
    for (const uint8_t octet : {0x7E, 0x7E, 0x7E}) EXPECT_FALSE(pmpp.add_received_octet(shared, octet, "t"));
    EXPECT_EQ(shared.octets, Bytes{0x7E});
    EXPECT_FALSE(pmpp.add_received_octet(shared, 0x05, "t"));
    EXPECT_TRUE(pmpp.add_received_octet(shared, 0x7E, "t"));
    EXPECT_EQ(shared.octets, (Bytes{0x7E, 0x05, 0x7E}));
    // Handed over whole, two flags are a frame with no FCS.
    EXPECT_EQ(refusal<CRCException>({0x7E, 0x7E}), pmpp_error::kCrcCannotBeValidated) << "two flags";
}

TEST_F(Pmpp, AFrameTooLongIsCountedToItsClosingFlagAndSaidOnce) {
    Raw_Message frame;
    pmpp.add_received_octet(frame, 0x7E, "t");
    // One opening flag plus 8290 octets of 0x30; with the closing flag the frame counts 8292, the
    // number in the message, and no octet before that flag throws.
    for (size_t i = 2; i < PMPP::kLongestReceivedFrame + 100; ++i)
        ASSERT_FALSE(pmpp.add_received_octet(frame, 0x30, "t"));
    EXPECT_EQ(thrown_text<InvalidLengthException>([&] { pmpp.add_received_octet(frame, 0x7E, "t"); }),
              "A frame of 8292 octets is longer than the 8192 octets of the longest frame accepted; it is dropped");
    // Its closing flag opens the next frame.
    EXPECT_EQ(frame.octets, Bytes{0x7E});
    EXPECT_FALSE(pmpp.add_received_octet(frame, 0x05, "t"));
    EXPECT_TRUE(pmpp.add_received_octet(frame, 0x7E, "t"));
    EXPECT_EQ(frame.octets, (Bytes{0x7E, 0x05, 0x7E}));
    frame.clear();

    // The longest frame accepted: every octet fits.

    pmpp.add_received_octet(frame, 0x7E, "t");
    // One flag, 8190 octets and the closing flag make exactly kLongestReceivedFrame octets, which
    // is still accepted.
    for (size_t i = 2; i < PMPP::kLongestReceivedFrame; ++i) pmpp.add_received_octet(frame, 0x30, "t");
    EXPECT_TRUE(pmpp.add_received_octet(frame, 0x7E, "t"));
    EXPECT_EQ(frame.octets.size(), PMPP::kLongestReceivedFrame);
}

TEST_F(Pmpp, SettingsWithoutASwitchFrameAsWithoutInjection) {
    // A mode with no switch set frames like no injection at all, even for address 255.
    EXPECT_EQ(pmpp.encode(Bytes{0x30, 0x00}, 255, 0, "Class B", Error_Mode{{}, 1}.frame_faults()).octets,
              encode({0x30, 0x00}, 255).octets);
    EXPECT_EQ(inject({}, {0x30, 0x00}).octets, encode({0x30, 0x00}).octets);
}

TEST_F(Pmpp, ActiveInjectionAlwaysSendsControlIpiAndInformation) {
    // Manual editing changes no octet, but the settings are active.
    const Sent_Frame sent = inject(mode_with({Error_Switch::edit_messages_manually}), {0x30}, 255);
    // With any switch on, the address 255 frame keeps its octets 05 33 and goes on with the 13 C1
    // and information octets of a plain frame.
    EXPECT_EQ(sent.octets, framed({0x05, 0x33, 0x13, 0xC1, 0x30}));
    EXPECT_EQ(sent.ipi_length, 1);
}

TEST_F(Pmpp, EachInjectedErrorChangesItsField) {
    const Bytes information{0x30, 0x11, 0x22, 0xFF};
    {
        // Each block restarts, so its single draw is the first from both generators.
        restart();
        const Raw_Message got = decoded(inject(mode_with({Error_Switch::invalid_address_field}), information).octets);
        EXPECT_NE(got.address, HDLC_Addr(1, false));
        EXPECT_EQ(got.information, information);
    }
    {
        restart();
        // The control octet is drawn, and is never the one sent normally.
        const Sent_Frame sent = inject(mode_with({Error_Switch::invalid_control_field}), information);
        // If below(251) yields 0 to 250, the cast wraps 0x14 + 250 = 270 to 0x0E, so the control
        // ranges over 0x14..0xFF and 0x00..0x0E and never reaches 0x13.
        const uint8_t control = static_cast<uint8_t>(0x14 + replay.below(251));
        EXPECT_EQ(sent.octets, framed({0x05, control, 0xC1, 0x30, 0x11, 0x22, 0xFF}));
        EXPECT_NE(control, 0x13);
    }
    {
        restart();
        const Raw_Message got = decoded(inject(mode_with({Error_Switch::add_extra_byte}), information).octets);
        // No draw is replayed here: the same octet is appended after the information each time.
        EXPECT_EQ(got.information, (Bytes{0x30, 0x11, 0x22, 0xFF, 0x58}));
    }
    {
        restart();
        // Removing is left out when an extra octet is added.
        const Raw_Message got = decoded(
            inject(mode_with({Error_Switch::add_extra_byte, Error_Switch::remove_random_byte}), information).octets);
        EXPECT_EQ(got.information, (Bytes{0x30, 0x11, 0x22, 0xFF, 0x58}));
    }
    {
        restart();
        const Raw_Message got = decoded(inject(mode_with({Error_Switch::remove_random_byte}), information).octets);
        Bytes expected = information;
        // One draw picks which of the four information octets is removed.
        expected.erase(expected.begin() + replay.below(4));
        EXPECT_EQ(got.information, expected);
    }
    {
        restart();
        const Raw_Message got = decoded(inject(mode_with({Error_Switch::change_random_byte}), {0xFF}).octets);
        // A single octet leaves one position to change, and 0xFF + 1 wraps to 0x00.
        EXPECT_EQ(got.information, Bytes{0x00});  // increased modulo 256
    }
    {
        restart();
        const Sent_Frame sent = inject(mode_with({Error_Switch::invalid_crc}), information);
        const Bytes fields{0x05, 0x13, 0xC1, 0x30, 0x11, 0x22, 0xFF};
        EXPECT_EQ(sent.octets,
                  framed_with_fcs(fields, static_cast<uint16_t>(CRC::calculate(fields) + 1 + replay.below(5000))));
        EXPECT_EQ(refusal<CRCException>(sent.octets), pmpp_error::kInvalidCrc) << "invalid CRC";
    }
}

TEST_F(Pmpp, InjectedChangesTakeTheirDrawsInFrameOrder) {
    // Address, control, removed octet, changed octet, FCS offset: one draw
    // each from the one generator, in that order.
    const Error_Mode all =
        mode_with({Error_Switch::invalid_address_field, Error_Switch::invalid_control_field,
                   Error_Switch::remove_random_byte, Error_Switch::change_random_byte, Error_Switch::invalid_crc});
    const Bytes information{0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37};
    // No restart between frames: each frame takes the same number of draws from both generators,
    // so they stay in step over all 20.
    for (int frame = 0; frame < 20; ++frame) {
        const Sent_Frame sent = inject(all, information, 1);

        HDLC_Addr address;
        // Address draws repeat until one differs from the address asked for, so a retry is one
        // more draw.
        do address = HDLC_Addr(static_cast<int32_t>(replay.below(8192)), false);
        while (address == HDLC_Addr(1, false));
        Bytes fields = address.octets();
        fields.push_back(static_cast<uint8_t>(0x14 + replay.below(251)));
        fields.push_back(0xC1);
        Bytes changed = information;
        // One octet is removed from eight, then the change index is drawn from the seven that
        // remain.
        changed.erase(changed.begin() + replay.below(8));
        // The octet is a uint8_t, so an 0xFF drawn here wraps to 0x00 as the encoder's change
        // does.
        ++changed[replay.below(7)];
        fields.insert(fields.end(), changed.begin(), changed.end());
        const uint16_t fcs = static_cast<uint16_t>(CRC::calculate(fields) + 1 + replay.below(5000));
        ASSERT_EQ(sent.octets, framed_with_fcs(fields, fcs)) << "frame " << frame;
    }
}

TEST_F(Pmpp, AnEmptyInformationFieldStaysEmptyAndDrawsNothing) {
    const Sent_Frame sent = inject(
        mode_with({Error_Switch::remove_random_byte, Error_Switch::change_random_byte, Error_Switch::invalid_crc}), {});
    // With nothing to remove or change those switches draw nothing, so the FCS offset is the first
    // draw replay makes.
    const Bytes fields{0x05, 0x13, 0xC1};
    EXPECT_EQ(sent.octets,
              framed_with_fcs(fields, static_cast<uint16_t>(CRC::calculate(fields) + 1 + replay.below(5000))));
}

}  // namespace
