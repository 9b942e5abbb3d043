// How the receiver takes what arrives on the line: frames run together,
// noise before a frame, answers nobody waits for, garbage of any kind.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "quorvan.h"
#include "tests/line/line_fixture.h"

namespace {

using Receiver = Line_Test;

const Request_Plan kGet{Kind::get, {{"demoInteger.0", "", 0}}};
const Request_Plan kGetNext{Kind::get_next, {{"demoInteger.0", "", 0}}};
const char* const kNextName = "1.3.6.1.4.1.1206.4.2.99.1.2.0";

// Takes the first frame by value and appends the second, so both frames reach the line in one
// write with nothing between them.
Frame joined(Frame first, const Frame& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The noise is the same for a given seed. About one octet in eight is a flag (pick 0) and one in
// eight an escape (pick 1). Every other octet is a second draw, which can itself come out as 0x7E
// or 0x7D.
Frame garbage(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Frame octets(size);
    // Plenty of flags and escapes among the noise.
    for (uint8_t& octet : octets) {
        const uint32_t pick = random() % 8;
        octet = pick == 0 ? 0x7E : pick == 1 ? 0x7D : static_cast<uint8_t>(random());
    }
    return octets;
}

// Both requests are sent before either is carried, so two are waiting when their answers arrive
// joined together. Each outcome must still get its own value: "0" for the Get and kNextName for
// the Get-next.
TEST_F(Receiver, TwoFramesInOneReadAnswerTwoRequests) {
    start_field();
    const int32_t first = send(kGet);
    const int32_t second = send(kGetNext);
    carry_request();
    const Frame first_answer = take_answer();
    carry_request();
    const Frame second_answer = take_answer();
    central_line.write(joined(first_answer, second_answer));
    const Outcome first_outcome = outcome(first);
    const Outcome second_outcome = outcome(second);
    EXPECT_EQ(first_outcome.result, 0) << first_outcome.message;
    EXPECT_EQ(first_outcome.value, "0");
    EXPECT_EQ(second_outcome.result, 0) << second_outcome.message;
    EXPECT_EQ(second_outcome.value, kNextName);
}

TEST_F(Receiver, OctetsBeforeTheOpeningFlagAreReportedAsOneRunAndDropped) {
    start_field();
    const int32_t id = send(kGet);
    carry_request();
    // The two stray octets 41 0D come before the answer's opening flag. The display names them
    // once as a single run of 2 octets, and the answer after them still completes the request with
    // result 0.
    central_line.write(joined({0x41, 0x0D}, take_answer()));
    EXPECT_EQ(outcome(id).result, 0);
    const std::string display = central_display();
    EXPECT_NE(display.find("Flag format error in message received: 41 0D (2 octets)\n"), std::string::npos) << display;
}

TEST_F(Receiver, AFrameTooLongIsSaidOnceAndEndsTheRequestItAnswered) {
    start_field();
    const int32_t id = send(kGet);
    carry_request();
    // The real answer is taken from the field line and dropped, so the oversized frame is the only
    // reply this request ever sees.
    take_answer();
    // 9000 octets of 0x30 between two flags, past the 8192-octet limit the display reports.
    // Because flags open and close it, no octets lie outside a frame, which is why no flag format
    // error may appear.
    Frame too_long(9000, 0x30);
    too_long.front() = 0x7E;
    too_long.back() = 0x7E;
    central_line.write(too_long);
    const Outcome spoiled = outcome(id);
    EXPECT_EQ(spoiled.result, 0x800) << spoiled.message;
    // The next answer meets the next request.
    const int32_t next = send(kGet);
    carry_request();
    central_line.write(take_answer());
    EXPECT_EQ(outcome(next).result, 0);
    const std::string display = central_display();
    EXPECT_NE(display.find("A frame of 9000 octets is longer than the 8192 octets of the longest frame accepted; it "
                           "is dropped\n"),
              std::string::npos)
        << display.substr(0, 2000);
    EXPECT_EQ(display.find("Flag format error"), std::string::npos) << display.substr(0, 2000);
}

TEST_F(Receiver, AnAnswerNobodyWaitsForIsReportedAndNotStored) {
    start_field();
    const int32_t id = send(kGet);
    carry_request();
    // The answer is let through and kept, so it can be written a second time after its request has
    // already received its outcome.
    const Frame answer = carry_answer();
    EXPECT_EQ(outcome(id).result, 0);
    central_line.write(answer);
    // The next request is sent after the stray answer has been taken.
    const std::string stray = "No request to compare the response to!\n";
    // Polls for up to 100 × 20 ms, that is 2 s, before the display is checked.
    for (int wait = 0; wait < 100 && central_display().find(stray) == std::string::npos; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(central_display().find(stray + "\nThe answer may come from another station on the line.\n"),
              std::string::npos)
        << central_display();
    Owned_Text value;
    // -1 shows the replayed answer was stored against no request, not even the one it originally
    // answered.
    EXPECT_EQ(GetResponseValue(id, value.out()), -1);
    EXPECT_EQ(round_trip(kGetNext).value, kNextName);
}

TEST_F(Receiver, OnlyTheOldestOutcomeCanBeCleared) {
    start_field();
    const int32_t first = round_trip_kept(kGet);
    const int32_t second = round_trip_kept(kGetNext);
    EXPECT_EQ(ClearErrorState(second), -1);
    // Reading with false leaves the second outcome in place, which is why clearing it still
    // succeeds later.
    EXPECT_EQ(outcome(second, false).value, kNextName);
    EXPECT_EQ(ClearErrorState(first), 0);
    EXPECT_EQ(ClearErrorState(first), -1);
    EXPECT_EQ(ClearErrorState(second), 0);
    EXPECT_EQ(ClearErrorState(second), -1);
}

TEST_F(Receiver, GarbageOnEitherLineLeavesBothStationsWorking) {
    start_field();
    // Seeds 1–3 feed the field line and 101–103 the central line, so the two stations never
    // receive the same noise.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        field_line.write(garbage(3000, seed));
        central_line.write(garbage(3000, seed + 100));
        // A flag ends whatever frame the noise left open.
        field_line.write({0x7E});
        central_line.write({0x7E});
        // Let the central station finish with the noise before it sends.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // An empty take within 300 ms means no noise was mistaken by the field device for a
        // request.
        EXPECT_TRUE(take_answer(std::chrono::milliseconds(300)).empty()) << "the field device answered noise";
        const Outcome out = round_trip(kGet);
        EXPECT_EQ(out.result, 0) << out.message;
    }
}

}  // namespace
