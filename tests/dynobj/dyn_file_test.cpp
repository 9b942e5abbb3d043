// The ".dyn" file: records written and read line for line, and the files
// the format refuses.
#include "dynobj/dyn_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each record is a run of CRLF lines ended by a blank line: number, owner, community, address,
// group and edit flags, the count of names, then the names. The second record's placeholders
// !Owner and !CommName read back as written, as its community check shows.
const std::string kThree =
    "2\r\nTMC\r\nOrchid\r\n1\r\n0\r\n0\r\n3\r\ndemoInteger.0\r\ndemoName.0\r\ndemoSignalState.3\r\n\r\n"
    "5\r\n!Owner\r\n!CommName\r\n0\r\n1\r\n1\r\n1\r\ndemoByte.0\r\n\r\n"
    "13\r\nlab\r\npublic\r\n7\r\n0\r\n0\r\n2\r\ndemoGauge.0\r\ndemoAddress.0\r\n\r\n";

// The writer takes records keyed by number; a repeated number keeps only the last record.
Dyn_Obj_Records by_number(const std::vector<Dyn_Obj_Record>& list) {
    Dyn_Obj_Records records;
    for (const Dyn_Obj_Record& record : list) records[record.number] = record;
    return records;
}

TEST(DynFile, ThreeRecordsReadAndWriteBackLineForLine) {
    const std::vector<Dyn_Obj_Record> records = read_dyn_file(kThree);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].names, (std::vector<std::string>{"demoInteger.0", "demoName.0", "demoSignalState.3"}));
    EXPECT_EQ(records[1].community, "!CommName");
    EXPECT_TRUE(records[1].group);
    EXPECT_TRUE(records[1].edit);
    EXPECT_EQ(records[2].address, 7);
    // Written back, the text must match to the octet, CRLFs and closing blank lines included.
    EXPECT_EQ(write_dyn_file(by_number(records)), kThree);
}

TEST(DynFile, EmptyOwnerAndCommunityAreWrittenAsTheirPlaceholders) {
    Dyn_Obj_Record record;
    record.number = 1;
    record.address = 3;
    record.names = {"demoByte.0"};
    // An empty owner and an empty community come out as the same placeholders the second record of
    // kThree carries.
    EXPECT_EQ(write_dyn_file({{1, record}}), "1\r\n!Owner\r\n!CommName\r\n3\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n");
}

TEST(DynFile, TwelveVariablesReadBackAsTwelve) {
    Dyn_Obj_Record record;
    record.number = 4;
    record.owner = "TMC";
    record.community = "Orchid";
    record.address = 1;
    for (int k = 1; k <= 12; ++k) record.names.push_back("demoDetectorVolume.1." + std::to_string(k));
    const std::string text = write_dyn_file({{4, record}});
    // The count of twelve stands on a line of its own.
    EXPECT_NE(text.find("\r\n12\r\n"), std::string::npos);
    // Reading must return the record equal to what was written, names in order.
    EXPECT_EQ(read_dyn_file(text), std::vector<Dyn_Obj_Record>{record});
}

TEST(DynFile, AFileWhoseFirstLineIsEmptyHoldsNothing) {
    // An empty first line ends reading at once, though records follow it.
    EXPECT_TRUE(read_dyn_file("\r\n2\r\nTMC\r\n").empty());
    EXPECT_TRUE(read_dyn_file("").empty());
}

TEST(DynFile, RecordsTheFormatRefuses) {
    // Each long string is one character past its limit: 50 against 49 and 32 against 31.
    const std::string long49(50, 'o');
    const std::string long31(32, 'n');
    const struct {
        const char* title;
        std::string text;
        const char* message;
    } cases[] = {
        {"number 14", "14\r\nx\r\nc\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n", "the number must be from 1 to 13"},
        {"owner of 50", "1\r\n" + long49 + "\r\nc\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n",
         "the owner is longer than 49 characters"},
        {"community of 50", "1\r\nx\r\n" + long49 + "\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n",
         "the community name is longer than 49 characters"},
        {"name of 32", "1\r\nx\r\nc\r\n1\r\n0\r\n0\r\n1\r\n" + long31 + "\r\n\r\n",
         "a variable name is empty or longer than 31 characters"},
        {"27 variables", "1\r\nx\r\nc\r\n1\r\n0\r\n0\r\n27\r\n", "more than 26 variables"},
        {"cut short", "1\r\nx\r\nc\r\n1\r\n0\r\n0\r\n3\r\ndemoByte.0\r\n", "the record is cut short"},
        {"a count past its names",
         "1\r\nx\r\nc\r\n1\r\n0\r\n0\r\n3\r\ndemoByte.0\r\n\r\n2\r\nx\r\nc\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n",
         "record 1: the count of variables is 3, but only 1 name follows"},
        {"descending", "3\r\nx\r\nc\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n2\r\nx\r\nc\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n",
         "the numbers are not in ascending order"},
    };
    // Every case must throw Dyn_File_Exception. The message is matched as a substring, so text
    // such as the record number may surround it, and the "27 variables" case is refused on its
    // count line before any name.
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.title);
        try {
            read_dyn_file(refused.text);
            ADD_FAILURE() << "accepted";
        } catch (const Dyn_File_Exception& failure) {
            EXPECT_NE(failure.message().find(refused.message), std::string::npos) << failure.message();
        }
    }
}

}  // namespace
