/*
 * Table_Config reads "name = count" lines from a row configuration file when row_count is first
 * asked. It returns the count for a line whose whole name matches. A name with no line gets a
 * default appended to the file, and later calls find it there. unused_lines reports lines no call
 * matched, and a count past 65535 throws a Tree_Exception quoting the file line.
 */
#include "tree/table_config.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tree/tree_exception.h"

namespace {

// "SignalIndex" is inside the first two names, yet only its own line counts. Those two are
// reported as unused, and the file stays unchanged because every name asked for was found.
TEST(TableConfig, ALineCountsForTheWholeNameItBeginsWith) {
    Temp_Dir dir;
    // "SignalIndex" is inside "demoSignalIndexExtra" and "OLDSignalIndex", which come first.
    dir.write("TreeCfg.ini", "demoSignalIndexExtra = 4\nOLDSignalIndex = 3\nSignalIndex = 9\nother = 2\n");
    Table_Config config(dir.file("TreeCfg.ini"));
    EXPECT_EQ(config.row_count("SignalIndex"), 9u);
    EXPECT_EQ(config.row_count("other"), 2u);
    EXPECT_EQ(dir.read("TreeCfg.ini"), "demoSignalIndexExtra = 4\nOLDSignalIndex = 3\nSignalIndex = 9\nother = 2\n");
    EXPECT_EQ(config.unused_lines(),
              (std::vector<std::string>{
                  "TreeCfg.ini line 1 (demoSignalIndexExtra = 4) was not used: no table is indexed by "
                  "demoSignalIndexExtra",
                  "TreeCfg.ini line 2 (OLDSignalIndex = 3) was not used: no table is indexed by OLDSignalIndex"}));
}

TEST(TableConfig, ACountBeyondTheLimitIsRefusedWithItsLine) {
    Temp_Dir dir;
    dir.write("TreeCfg.ini", "x = 2\n\ngarbled = 4294967295\n");
    Table_Config config(dir.file("TreeCfg.ini"));
    EXPECT_EQ(config.row_count("x"), 2u);
    try {
        config.row_count("garbled");
        FAIL() << "no error";
    } catch (const Tree_Exception& error) {
        EXPECT_EQ(error.message(),
                  "TreeCfg.ini line 3 (garbled = 4294967295) asks for more rows than the 65535 one index variable "
                  "may have");
    }
}

TEST(TableConfig, AMissingNameGetsItsDefaultAppended) {
    Temp_Dir dir;
    dir.write("TreeCfg.ini", "x = 2\n");
    Table_Config config(dir.file("TreeCfg.ini"));
    EXPECT_EQ(config.row_count("dynObjNumber"), 13u);
    EXPECT_EQ(config.row_count("fooIndex"), 1u);
    // The second call finds the appended line, so the file holds it once.
    EXPECT_EQ(config.row_count("fooIndex"), 1u);  // found this time, not appended again
    EXPECT_EQ(dir.read("TreeCfg.ini"), "x = 2\ndynObjNumber = 13\nfooIndex = 1\n");
}

TEST(TableConfig, AppendingToAFileWithoutAFinalLineFeedStartsANewLine) {
    Temp_Dir dir;
    dir.write("TreeCfg.ini", "x = 2");
    Table_Config config(dir.file("TreeCfg.ini"));
    EXPECT_EQ(config.row_count("y"), 1u);
    EXPECT_EQ(dir.read("TreeCfg.ini"), "x = 2\ny = 1\n");
}

// A missing count, a word and a negative number each read as 0 rows.
TEST(TableConfig, OddLinesGiveZeroRows) {
    Temp_Dir dir;
    dir.write("TreeCfg.ini", "short =\nbad = many\nneg = -3\n");
    Table_Config config(dir.file("TreeCfg.ini"));
    EXPECT_EQ(config.row_count("short"), 0u);
    EXPECT_EQ(config.row_count("bad"), 0u);
    EXPECT_EQ(config.row_count("neg"), 0u);
}

// Building the object does not open the file: the first row_count throws, and no file is created.
TEST(TableConfig, AMissingFileIsATreeError) {
    Temp_Dir dir;
    Table_Config config(dir.file("TreeCfg.ini"));
    try {
        config.row_count("x");
        FAIL() << "no error";
    } catch (const Tree_Exception& error) {
        EXPECT_STREQ(error.what(), "Open on the Table Configuration File failed!");
    }
    EXPECT_FALSE(dir.exists("TreeCfg.ini"));
}

}  // namespace
