/*
 * Tests Error_State_List, a list of per-request records keyed by id, through its whole life: a
 * record is appended, flags, a status and a response value are recorded against it, it is marked
 * complete or timed out, its error word is read, and it is cleared or finished. error_word reads
 * -1 until a record has an outcome, and the tests use that to show when the flags become visible.
 * Duplicate ids are allowed, and calls then act on the oldest record with that id.
 */
#include "codec/error_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorStateList, FlagsGoIntoTheWordsOfTheirClass) {
    Error_State_List list;
    list.append(4, false);
    EXPECT_EQ(list.error_word(4), -1);  // not yet known
    list.record_flag(4, Error_Class::Message, ProtocolMismatch);
    list.record_flag(4, Error_Class::Object, ObjectMismatch);
    list.record_flag(4, Error_Class::Data_Link, InvalidCRC);
    // If this duplicate were added again, the completed word checked below would be larger than
    // the sum of the three flags.
    list.record_flag(4, Error_Class::Data_Link, InvalidCRC);  // again: no change
    EXPECT_EQ(list.error_word(4), -1);
    list.mark_complete(4);
    EXPECT_EQ(list.error_word(4), static_cast<int32_t>(ProtocolMismatch + ObjectMismatch + InvalidCRC));
    const auto record = list.find(4);
    EXPECT_EQ(record->words[0], ProtocolMismatch);
    EXPECT_EQ(record->words[1], ObjectMismatch);
    EXPECT_EQ(record->words[2], InvalidCRC);
    // An id that was never appended also reads -1, the same as an incomplete record, so -1 alone
    // does not tell the two apart.
    EXPECT_EQ(list.error_word(5), -1);  // no such record
}

TEST(ErrorStateList, ATimedOutRequestReadsAsNoResponse) {
    Error_State_List list;
    list.append(1, true);
    list.record_flag(1, Error_Class::Data_Link, InvalidIPI);
    // The timeout replaces the recorded data-link flag: the word is NoResponse alone, not
    // NoResponse plus InvalidIPI.
    list.mark_timed_out(1);
    EXPECT_EQ(list.error_word(1), static_cast<int32_t>(NoResponse));
}

TEST(ErrorStateList, StatusAndResponseValue) {
    Error_State_List list;
    list.append(1, false);
    list.append(2, false);
    list.record_status(1, 2, 3);
    list.record_response_value(1, "v");
    EXPECT_EQ(list.find(1)->error_status, 2);
    EXPECT_EQ(list.find(1)->error_index, 3);
    EXPECT_EQ(list.find(1)->response_value, "v");
    list.record_response_value(2, "w");
    list.record_response_value(9, "lost");  // no record: the last one is emptied
    EXPECT_EQ(list.find(2)->response_value, "");
}

TEST(ErrorStateList, OnlyTheOldestCanBeClearedAndKeptRecordsStay) {
    Error_State_List list;
    list.append(1, false);
    list.append(2, true);
    list.append(2, false);  // a second record with the same id
    // clear_oldest acts only when the id names the front record, and id 1 is still ahead of both
    // id-2 records here.
    EXPECT_FALSE(list.clear_oldest(2));
    EXPECT_TRUE(list.clear_oldest(1));
    EXPECT_FALSE(list.clear_oldest(1));
    list.finish(2);  // the first record with id 2 is kept
    EXPECT_TRUE(list.find(2)->keep);
    EXPECT_TRUE(list.clear_oldest(2));
    list.finish(2);
    EXPECT_TRUE(list.empty());
}

}  // namespace

namespace {

// An id without a record never gets an outcome: nobody is kept waiting for it.
TEST(ErrorStateList, WaitingForAnIdWithoutARecordAnswersAtOnce) {
    Error_State_List list;
    list.append(1, true);
    constexpr auto kForever = std::chrono::hours(24);
    // Each call would block for a day if it waited, so a hang here would show an absent id being
    // waited on. The value -1, an id never appended and a cleared id all return kUnknown at once.
    EXPECT_EQ(list.wait_for_error_word(-1, kForever), Error_State_List::kUnknown);
    EXPECT_EQ(list.wait_for_error_word(7, kForever), Error_State_List::kUnknown);
    list.mark_complete(1);
    EXPECT_TRUE(list.clear_oldest(1));
    EXPECT_EQ(list.wait_for_error_word(1, kForever), Error_State_List::kUnknown);  // cleared
}

}  // namespace
