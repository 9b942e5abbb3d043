/*
 * Tests IniFile, which reads seven lines in a fixed order: connection type, port, baud, time-out,
 * modem number, role and PPP information. A missing or bad line leaves its default and is named in
 * findings(), while a line it does not recognize is kept. Destruction saves the seven lines only
 * when a kept setting changed, and lines after the seventh are kept. Settings marked
 * Keep::this_run are returned but never saved. Each test writes its file in its own temporary
 * directory.
 */
#include "engine/ini_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

class Ini : public ::testing::Test {
protected:
    // The directory starts empty, so the file exists only after a test writes it.
    std::string path() const { return dir.file("NQuorvan.ini"); }
    Temp_Dir dir;
};

TEST_F(Ini, DefaultsWithoutAFile) {
    IniFile ini(path());
    // Without a file Load returns false, and the getters still give the defaults.
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.connection_type(), 1);
    EXPECT_EQ(ini.port_name(), "COM1");
    EXPECT_EQ(ini.baud(), 9600);
    EXPECT_EQ(ini.time_out(), 10);
    EXPECT_EQ(ini.modem_number(), "");
    EXPECT_EQ(ini.role(), 1);
    EXPECT_EQ(ini.ppp_info(), "");
}

TEST_F(Ini, TheSevenLinesInTheirOrder) {
    dir.write("NQuorvan.ini", "MODEM\n/dev/ttyUSB0\n1200\n30\nATDT 555 1234\nFIELD\nchap secret\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.connection_type(), 2);
    EXPECT_EQ(ini.port_name(), "/dev/ttyUSB0");
    EXPECT_EQ(ini.baud(), 1200);
    EXPECT_EQ(ini.time_out(), 30);
    EXPECT_EQ(ini.modem_number(), "ATDT 555 1234");
    EXPECT_EQ(ini.role(), 2);
    EXPECT_EQ(ini.ppp_info(), "chap secret");
}

// Matching is by prefix, case-sensitive and from the first character: "SERIALPORT" and
// "FIELDDEVICE" are taken, while "network", "Field" and " FIELD" fall back to the defaults.
TEST_F(Ini, PrefixRulesForTypeAndRole) {
    const struct {
        const char* type_line;
        int type;
        const char* role_line;
        int role;
    } cases[] = {
        {"SERIALPORT", 1, "FIELDDEVICE", 2}, {"serial", 1, "Field", 1},  {"MODEM 2", 2, "CENTRAL", 1},
        {"NETWORK", 3, "", 1},               {"network", 1, "FIELD", 2}, {"", 1, " FIELD", 1},
    };
    for (const auto& c : cases) {
        // Only the type and role lines vary; the other lines hold valid values.
        dir.write("NQuorvan.ini", std::string(c.type_line) + "\nCOM2\n9600\n10\n\n" + c.role_line + "\n\n");
        IniFile ini(path());
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.connection_type(), c.type) << c.type_line;
        EXPECT_EQ(ini.role(), c.role) << c.role_line;
    }
}

TEST_F(Ini, ShortFilesAndNonNumericLinesAreNamedAndTheDefaultsUsed) {
    dir.write("NQuorvan.ini", "MODEM\n/dev/ttyS1\nfast");
    IniFile ini(path());
    // Load starts again from the defaults, so this earlier modem number is replaced by an empty
    // one.
    ini.set_modem_number("keep me?");
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.connection_type(), 2);
    EXPECT_EQ(ini.port_name(), "/dev/ttyS1");
    EXPECT_EQ(ini.baud(), 9600);
    EXPECT_EQ(ini.time_out(), 10);
    EXPECT_EQ(ini.modem_number(), "");
    EXPECT_EQ(ini.role(), 1);
    EXPECT_EQ(ini.ppp_info(), "");
    EXPECT_EQ(ini.findings(), (std::vector<std::string>{
                                  "NQuorvan.ini line 3: \"fast\" is not a baud from 1 to 65535; 9600 is used",
                                  "NQuorvan.ini line 4: is missing; 10 is used",
                                  "NQuorvan.ini line 6: is missing; CENTRAL is used",
                              }));
}

// Each line is checked; a bad one is named with its line and the default used.
TEST_F(Ini, BadLinesAreNamedAndTheirDefaultsUsed) {
    // Out-of-range numbers, negative, above 2147483647 and zero, are refused like non-numeric
    // text, and a lowercase type is named even though its default would have matched.
    const struct {
        std::string file;
        std::string finding;
    } cases[] = {
        {"SERIAL\nCOM1\n99999999999\n10\n\nCENTRAL\n\n",
         "NQuorvan.ini line 3: \"99999999999\" is not a baud from 1 to 65535; 9600 is used"},
        {"SERIAL\nCOM1\n9600\n-5\n\nCENTRAL\n\n",
         "NQuorvan.ini line 4: \"-5\" is not a time-out from 1 to 65535 seconds; 10 is used"},
        {"SERIAL\nCOM1\n9600\n2147483648\n\nCENTRAL\n\n",
         "NQuorvan.ini line 4: \"2147483648\" is not a time-out from 1 to 65535 seconds; 10 is used"},
        {"SERIAL\nCOM1\n9600\n0\n\nCENTRAL\n\n",
         "NQuorvan.ini line 4: \"0\" is not a time-out from 1 to 65535 seconds; 10 is used"},
        {"SERIAL\nCOM1\n9600\n10\n\nKING\n\n", "NQuorvan.ini line 6: \"KING\" is not FIELD or CENTRAL; CENTRAL is used"},
        {"serial\nCOM1\n9600\n10\n\nCENTRAL\n\n",
         "NQuorvan.ini line 1: \"serial\" is not SERIAL, MODEM or NETWORK; SERIAL is used"},
        {std::string("SERIAL\nCO\x01\x02M\n9600\n10\n\nCENTRAL\n\n"),
         "NQuorvan.ini line 2: holds characters that are not text; \"COM1\" is used"},
        {std::string("\x7f" "ELF\x02\x01\n\x00\x00\n", 10), "NQuorvan.ini line 1: holds characters that are not text; SERIAL is used"},
    };
    for (const auto& c : cases) {
        dir.write("NQuorvan.ini", c.file);
        IniFile ini(path());
        ASSERT_TRUE(ini.Load());
        const std::vector<std::string> findings = ini.findings();
        ASSERT_FALSE(findings.empty()) << c.file;
        EXPECT_EQ(findings.front(), c.finding);
        // In every case the lines not under test still hold the defaults or valid values.
        EXPECT_EQ(ini.baud(), 9600);
        EXPECT_EQ(ini.time_out(), 10);
        EXPECT_EQ(ini.role(), 1);
        EXPECT_EQ(ini.port_name(), "COM1");
    }
}

TEST_F(Ini, TheFileIsWrittenOnlyWhenAKeptSettingChangedAndKeepsLinesItDoesNotKnow) {
    const std::string file = "SERIAL\n/dev/ttyS0\n9600\n10\n\nCENTRAL\n\n# the bench in room 4\nmine = 1\n";
    dir.write("NQuorvan.ini", file);
    {
        IniFile ini(path());
        ASSERT_TRUE(ini.Load());
        // A change only for this run does not mark the file as changed, so the file stays as it
        // was.
        ini.set_port_name("/dev/pts/9", IniFile::Keep::this_run);
    }
    EXPECT_EQ(dir.read("NQuorvan.ini"), file);
    {
        IniFile ini(path());
        ASSERT_TRUE(ini.Load());
        // A kept change rewrites the seven lines and leaves the two extra lines as they were.
        ini.set_time_out(3);
    }
    EXPECT_EQ(dir.read("NQuorvan.ini"), "SERIAL\n/dev/ttyS0\n9600\n3\n\nCENTRAL\n\n# the bench in room 4\nmine = 1\n");
    // A bad line stays as the tester wrote it while nothing changes.
    dir.write("NQuorvan.ini", "SERIAL\nCOM1\n9600\n-5\n\nCENTRAL\n\n");
    { IniFile(path()).Load(); }
    EXPECT_EQ(dir.read("NQuorvan.ini"), "SERIAL\nCOM1\n9600\n-5\n\nCENTRAL\n\n");
}

// A line of 300 characters keeps its first 255, and each CRLF reads as a line break.
TEST_F(Ini, LinesAreCutAt255CharactersAndCarriageReturnsDropped) {
    const std::string long_name(300, 'p');
    dir.write("NQuorvan.ini", "SERIAL\r\n" + long_name + "\r\n2400\r\n5\r\n\r\nFIELD\r\nx\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.connection_type(), 1);
    EXPECT_EQ(ini.port_name(), std::string(255, 'p'));
    EXPECT_EQ(ini.baud(), 2400);
    EXPECT_EQ(ini.role(), 2);
    EXPECT_EQ(ini.ppp_info(), "x");
}

TEST_F(Ini, DestructionSavesAndALoadReadsItBack) {
    {
        IniFile ini(path());
        // No Load comes first, so destruction writes the file from the defaults plus these
        // changes; type 7 is written as NETWORK and reads back as 3.
        ini.set_connection_type(7);
        ini.set_role(2);
        ini.set_port_name("my port with blanks");
        ini.set_baud(4800);
        ini.set_time_out(3);
    }
    EXPECT_EQ(dir.read("NQuorvan.ini"), "NETWORK\nmy port with blanks\n4800\n3\n\nFIELD\n\n");
    IniFile again(path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.port_name(), "my port with blanks");
    EXPECT_EQ(again.connection_type(), 3);
}

TEST_F(Ini, SettingsForOneRunAreUsedButNeverSaved) {
    dir.write("NQuorvan.ini", "SERIAL\n/dev/ttyS0\n9600\n10\n\nCENTRAL\n\n");
    {
        IniFile ini(path());
        ASSERT_TRUE(ini.Load());
        ini.set_port_name("/dev/pts/7", IniFile::Keep::this_run);
        ini.set_baud(1200, IniFile::Keep::this_run);
        ini.set_time_out(1, IniFile::Keep::this_run);
        EXPECT_EQ(ini.port_name(), "/dev/pts/7");
        EXPECT_EQ(ini.baud(), 1200);
        EXPECT_EQ(ini.time_out(), 1);
        // The kept role change forces a save, yet the file keeps the stored port, baud and
        // time-out, not the values for this run.
        ini.set_role(2);  // kept as ever
    }
    EXPECT_EQ(dir.read("NQuorvan.ini"), "SERIAL\n/dev/ttyS0\n9600\n10\n\nFIELD\n\n");
}

TEST_F(Ini, OnlyTheTwoRolesAreTaken) {
    IniFile ini(path());
    ini.set_role(2);
    // Values other than 1 and 2 are ignored, so the role stays as it was.
    ini.set_role(7);
    EXPECT_EQ(ini.role(), 2);
    ini.set_role(0);
    EXPECT_EQ(ini.role(), 2);
    ini.set_role(1);
    EXPECT_EQ(ini.role(), 1);
}

TEST_F(Ini, AStrayCarriageReturnEndsAText) {
    // "COM1\r\r" reads as COM1 and "5\r55" as 5: a carriage return ends the text even in mid-line.
    dir.write("NQuorvan.ini", "SERIAL\nCOM1\r\r\n9600\n10\n5\r55\nCENTRAL\n\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.port_name(), "COM1");
    EXPECT_EQ(ini.modem_number(), "5");
}

TEST_F(Ini, ATextWithALineBreakCannotAddLines) {
    {
        IniFile ini(path());
        // Each text is cut at its first line break when saved, so "first" and "555" are written
        // and no extra line appears.
        ini.set_ppp_info("first\nSERIAL");
        ini.set_modem_number("555\r\n1234");
    }
    EXPECT_EQ(dir.read("NQuorvan.ini"), "SERIAL\nCOM1\n9600\n10\n555\nCENTRAL\nfirst\n");
}

}  // namespace
