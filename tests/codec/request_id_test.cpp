/*
 * Tests request ids. Request_Ids hands out consecutive ids from a start, across threads, and wraps
 * within the non-negative 32-bit range. request_id_octets encodes an id in the fewest
 * two's-complement octets, and request_id_matches compares received content with an id by value.
 * snmp_request_id_content pulls the id's content out of a whole message so it can go to that
 * comparison.
 */
#include "codec/request_id.h"
#include "codec/snmp_wire.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RequestId, ThreadsEncodingAtOnceGetIdsOfTheirOwn) {
    Request_Ids ids(1000);
    std::vector<std::vector<int32_t>> taken(4);
    std::vector<std::thread> threads;
    for (auto& mine : taken)
        threads.emplace_back([&ids, &mine] {
            for (int i = 0; i < 1000; ++i) mine.push_back(ids.next());
        });
    for (auto& thread : threads) thread.join();
    std::set<int32_t> all;
    for (const auto& mine : taken) all.insert(mine.begin(), mine.end());
    // 4000 distinct values that span exactly 1000 to 4999 leave no gap and no repeat, so next()
    // never gave out one id twice under contention.
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_EQ(*all.begin(), 1000);
    EXPECT_EQ(*all.rbegin(), 4999);
}

// Every id is a non-negative INTEGER: after 2^31 - 1 comes 0, and a start
// beyond it is taken within the round.
TEST(RequestId, IdsGoRoundWithinTheNonNegativeIntegers) {
    // Starting two below the top shows the last two ids before the wrap and then 0.
    Request_Ids ids(0x7FFFFFFE);
    EXPECT_EQ(ids.next(), 0x7FFFFFFE);
    EXPECT_EQ(ids.next(), 0x7FFFFFFF);
    EXPECT_EQ(ids.next(), 0);
    ids.restart(0xFFFFFFFF);
    EXPECT_EQ(ids.next(), 0x7FFFFFFF);
    EXPECT_EQ(ids.next(), 0);
}

TEST(RequestId, IsEncodedInTheFewestOctets) {
    const struct {
        int32_t id;
        Bytes octets;
    } cases[] = {
        {0, {0x00}},          {200, {0x00, 0xC8}},       {-1, {0xFF}},
        {-128, {0x80}},       {-129, {0xFF, 0x7F}},      {-32768, {0x80, 0x00}},
        {INT32_MIN, {0x80, 0x00, 0x00, 0x00}},           {INT32_MAX, {0x7F, 0xFF, 0xFF, 0xFF}},
    };
    // 200 needs a leading zero octet because its single octet has the top bit set and would read
    // as negative; -129 likewise needs two octets.
    for (const auto& c : cases) {
        const Integer_Octets octets = request_id_octets(c.id);
        EXPECT_EQ(Bytes(octets.view().begin(), octets.view().end()), c.octets) << c.id;
    }
}

TEST(RequestId, AnEchoedIdIsComparedAsTheIntegerItIs) {
    const struct {
        Bytes content;
        int32_t id;
        bool matches;
    } cases[] = {
        {{0x05}, 5, true},
        {{0x00, 0x00, 0x05}, 5, true},  // redundant octets still say 5
        {{0xFF}, -1, true},
        {{0xFF, 0xFF, 0xFF}, -1, true},
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, -1, false},  // 4294967295 is not -1
        {{0x00, 0x80, 0x00, 0x00, 0x00}, INT32_MIN, false},
        {{0x80, 0x00, 0x00, 0x00}, INT32_MIN, true},
        {{0x01, 0x00, 0x00, 0x00, 0x05}, 5, false},  // beyond 32 bits
        {{}, 0, false},
    };
    // The comparison is by value, so leading sign octets are ignored, while content over 32 bits
    // or empty content never matches.
    for (const auto& c : cases) EXPECT_EQ(request_id_matches(c.content, c.id), c.matches) << c.id;
}

TEST(RequestId, IsReadFromAnSnmpMessageWithoutDecodingTheRest) {
    // 30 LL 02 01 00 04 01 'c' A2 LL 02 02 01 2C ...
    const Bytes message = {0x30, 0x0D, 0x02, 0x01, 0x00, 0x04, 0x01, 'c', 0xA2, 0x05, 0x02, 0x02, 0x01, 0x2C, 0x02};
    const auto id = snmp_request_id_content(message);
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(request_id_matches(*id, 300));
    // These first 12 octets end right after the id's tag and length, so its content is missing and
    // nothing is returned.
    const Bytes cut(message.begin(), message.begin() + 12);
    EXPECT_FALSE(snmp_request_id_content(cut).has_value());
}

}  // namespace
