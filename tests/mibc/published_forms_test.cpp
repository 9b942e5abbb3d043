// The forms of published modules that the compiler reads beside the ones it
// was first written for (SNMPv1 modules before and after RFC 1212, SMIv2),
// and what it says, with file, line and column, of texts it cannot read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mibc/compile_fixture.h"

namespace {

// One compile: its files, the result expected, and the error file expected byte for byte.
struct Case {
    const char* title;
    std::vector<std::pair<std::string, std::string>> files;  // the first is compiled
    mibc::Compile_Result result;
    std::string errors;  // the whole error file
};

// An SNMPv1 table and row indexed by fooIndex; it refers to x and FooEntry, which the module
// pasting it in must define.
const std::string kTable =
    "fooTable OBJECT-TYPE SYNTAX SEQUENCE OF FooEntry ACCESS not-accessible STATUS mandatory ::= { x 1 }\n"
    "fooEntry OBJECT-TYPE SYNTAX FooEntry ACCESS not-accessible STATUS mandatory INDEX { fooIndex } ::= { fooTable 1 }\n";

// The later tests pick kCases[1] and kCases[3] by index, so their order matters. Columns are
// counted from zero: "IMPORTS x FROM " has 15 characters, hence (2,15) in the missing-import test;
// J in "}}} J" sits at (1,4); and the cut line "x OBJECT IDENTIFIER ::= { enterprises" is 37 long,
// hence (3,37). Each message ends in "\r\n" and the summary in "\n". The SMIv2 errors are not in
// line order; the comparison is exact, so the order of reporting is checked too.
const Case kCases[] = {
    {"SNMPv1 forms: { 0 0 }, named arcs, OBJECT-TYPE from RFC1155-SMI, a member as its convention's base type, "
     "a SIZE within a convention's",
     {{"main.mib",
       "A DEFINITIONS ::= BEGIN\n"
       "IMPORTS OBJECT-TYPE FROM RFC1155-SMI;\n"
       "nullSpecific OBJECT IDENTIFIER ::= { 0 0 }\n"
       "x OBJECT IDENTIFIER ::= { iso org(3) dod(6) internet(1) private(4) 9 }\n"
       "EntryStatus ::= INTEGER { valid(1), invalid(2) }\n"
       "Name ::= OCTET STRING (SIZE (0..32))\n" +
           kTable +
           "FooEntry ::= SEQUENCE { fooIndex INTEGER, fooStatus INTEGER, fooName Name }\n"
           "fooIndex OBJECT-TYPE SYNTAX INTEGER (1..9) ACCESS read-only STATUS mandatory ::= { fooEntry 1 }\n"
           "fooStatus OBJECT-TYPE SYNTAX EntryStatus ACCESS read-write STATUS mandatory ::= { fooEntry 2 }\n"
           "fooName OBJECT-TYPE SYNTAX Name (SIZE (1..32)) ACCESS read-write STATUS mandatory ::= { fooEntry 3 }\n"
           "END\n"}},
     mibc::Compile_Result::success,
     "main.mib parsed successfully\n"},
    {"one node that two modules define at the same place",
     {{"main.mib",
       "A DEFINITIONS ::= BEGIN\n"
       "IMPORTS mgmt FROM RFC1155-SMI;\n"
       "transmission OBJECT IDENTIFIER ::= { mgmt 10 }\n"
       "END\n"
       "B DEFINITIONS ::= BEGIN\n"
       "IMPORTS transmission FROM A;\n"
       "fddi OBJECT IDENTIFIER ::= { transmission 15 }\n"
       "END\n"
       "C DEFINITIONS ::= BEGIN\n"
       "IMPORTS transmission FROM A;\n"
       "fddi OBJECT IDENTIFIER ::= { transmission 15 }\n"
       "END\n"}},
     mibc::Compile_Result::success,
     "main.mib parsed successfully\n"},
    {"a Mibi's includes in any order: a module is read before the module that imports it",
     {{"Mibi", "#include \"B.mib\"\n#include \"A.mib\"\n"},
      {"A.mib", "A DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM RFC1155-SMI;\na OBJECT IDENTIFIER ::= { enterprises 9 }\nEND\n"},
      {"B.mib", "B DEFINITIONS ::= BEGIN\nIMPORTS a FROM A;\nb OBJECT IDENTIFIER ::= { a 1 }\nEND\n"}},
     mibc::Compile_Result::success,
     "Mibi parsed successfully\n"},
    {"a file cut short inside a module names itself",
     {{"Mibi", "#include \"CUT\"\n"},
      {"CUT", "CUT DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI;\nx OBJECT IDENTIFIER ::= { enterprises"}},
     mibc::Compile_Result::parser_gave_up,
     "E: f(CUT), (3,37) unexpected end of file in CUT\r\n"
     "Unsuccessful parsing\n"},
    {"junk at the start of an included file",
     {{"Mibi", "#include \"JUNK\"\n"}, {"JUNK", "}}} J DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { 1 }\nEND\n"}},
     mibc::Compile_Result::errors_found,
     "E: f(JUNK), (1,0) syntax error\r\n"
     // The include is reduced only when the next token is read: the recovery takes it as the fault.
     "E: f(JUNK), (1,4) quoted file name expected for \"#include\" directive\r\n"
     "\n*** Mibi parsed with 2 errors and 0 warnings\n"},
    {"SMIv2 definitions the compiler reads but finds wrong",
     {{"main.mib",
       "M DEFINITIONS ::= BEGIN\n"
       "IMPORTS MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32, enterprises FROM SNMPv2-SMI\n"
       "        OBJECT-GROUP FROM SNMPv2-CONF;\n"
       "m MODULE-IDENTITY LAST-UPDATED \"202601010000Z\" ORGANIZATION \"o\" CONTACT-INFO \"c\" DESCRIPTION \"d\"\n"
       "    ::= { enterprises 9 }\n"
       "a OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-sometimes STATUS current DESCRIPTION \"a\" ::= { m 1 }\n"
       "b OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-only STATUS current DESCRIPTION \"b\" ::= { m 2 }\n"
       "n NOTIFICATION-TYPE OBJECTS { b, nowhere } STATUS current DESCRIPTION \"n\" ::= { m 3 }\n"
       "g OBJECT-GROUP OBJECTS { b, n } STATUS current DESCRIPTION \"g\" ::= { m 4 }\n"
       "X MACRO ::= BEGIN TYPE NOTATION ::= \"X\" VALUE NOTATION ::= value(VALUE INTEGER) END\n"
       // an enumeration's default by number: one of its values, or not
       "c OBJECT-TYPE SYNTAX INTEGER { on(1), off(2) } MAX-ACCESS read-write STATUS current DESCRIPTION \"c\"\n"
       "    DEFVAL { 2 } ::= { m 5 }\n"
       "e OBJECT-TYPE SYNTAX INTEGER { on(1), off(2) } MAX-ACCESS read-write STATUS current DESCRIPTION \"e\"\n"
       "    DEFVAL { 7 } ::= { m 6 }\n"
       "END\n"}},
     mibc::Compile_Result::errors_found,
     "E: (6,42) Unknown ACCESS type \"read-sometimes\"\r\n"
     "E: (10,0) MACRO definition \"X\" is not read: only the SMI modules define macros\r\n"
     "E: (6,0) \"a\" must have access of \"read-only\" or \"read-write\"\r\n"
     "E: (14,13) \"e\" has invalid default value\r\n"
     "E: (8,0) Object \"nowhere\" in notification \"n\" is not an object\r\n"
     "E: (9,0) Item \"n\" in group \"g\" is not an object\r\n"
     "\n*** main.mib parsed with 6 errors and 0 warnings\n"},
    {"SMIv2 rules libsmi reads past: an INDEX on a table, a column twice in an INDEX, an index column's "
     "DEFVAL, a second name for a node, a DEFVAL naming an OID not imported",
     {{"main.mib",
       "M DEFINITIONS ::= BEGIN\n"
       "IMPORTS MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises FROM SNMPv2-SMI;\n"
       "m MODULE-IDENTITY LAST-UPDATED \"202601010000Z\" ORGANIZATION \"o\" CONTACT-INFO \"c\" DESCRIPTION \"d\"\n"
       "    ::= { enterprises 9 }\n"
       "fooTable OBJECT-TYPE SYNTAX SEQUENCE OF E MAX-ACCESS not-accessible STATUS current DESCRIPTION \"t\"\n"
       "    INDEX { i } ::= { m 1 }\n"
       "fooEntry OBJECT-TYPE SYNTAX E MAX-ACCESS not-accessible STATUS current DESCRIPTION \"e\" INDEX { i, i }\n"
       "    ::= { fooTable 1 }\n"
       "E ::= SEQUENCE { i Integer32, o OBJECT IDENTIFIER }\n"
       "i OBJECT-TYPE SYNTAX Integer32 (1..9) MAX-ACCESS read-only STATUS current DESCRIPTION \"i\" DEFVAL { 1 }\n"
       "    ::= { fooEntry 1 }\n"
       "o OBJECT-TYPE SYNTAX OBJECT IDENTIFIER MAX-ACCESS read-only STATUS current DESCRIPTION \"o\"\n"
       "    DEFVAL { snmpUDPDomain } ::= { fooEntry 2 }\n"
       "p OBJECT IDENTIFIER ::= { m 2 }\n"
       "q OBJECT IDENTIFIER ::= { m 2 }\n"
       "END\n"}},
     mibc::Compile_Result::success,
     "W: (7,98) duplicate name \"i\" in INDEX list\r\n"
     "W: (15,0) \"p\" and \"q\" have same registration value\r\n"
     "W: (5,0) Table \"fooTable\" can have not INDEX items specified\r\n"
     "W: (7,0) Sequence \"E\" and Row \"fooEntry\" should have related names\r\n"
     "W: (7,95) Row \"fooEntry\" has index item \"i\" which must not have a DEFAULT value\r\n"
     "W: (7,98) Row \"fooEntry\" has index item \"i\" which must not have a DEFAULT value\r\n"
     "W: (13,13) \"o\" doesn't name OID object in current module\r\n"
     "main.mib parsed successfully\n"},
};

// Each case gets a fresh fixture, so no output or search path carries over from one case to the
// next; SCOPED_TRACE labels each failure with the case's title.
TEST(PublishedForms, CompileOrSayWhere) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        Compile_Fixture fixture;
        const Compiled compiled = fixture.compile(c.files);
        EXPECT_EQ(compiled.result, c.result);
        EXPECT_EQ(compiled.errors, c.errors);
    }
}

// Modules B and C both define fddi at { transmission 15 }, and mgmt is 1.3.6.1.2, so the one node
// expected is 1.3.6.1.2.10.15.
TEST(PublishedForms, OneNodeForAnArcTwoModulesDefine) {
    Compile_Fixture fixture;
    const Compiled compiled = fixture.compile({kCases[1].files});
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    EXPECT_NE(compiled.output.find("1.3.6.1.2.10.15 fddi transmission Node\n"), std::string::npos) << compiled.output;
    // The first mention of fddi must be the last line of that form: nothing names fddi before it,
    // and no second such line follows.
    EXPECT_EQ(compiled.output.find("fddi"), compiled.output.rfind("fddi transmission Node"));
}

// One fixture compiles twice, so both compiles share a directory.
TEST(PublishedForms, AFailedCompileKeepsTheLastOutput) {
    Compile_Fixture fixture;
    const Compiled good = fixture.compile({kCases[1].files});
    ASSERT_EQ(good.result, mibc::Compile_Result::success);
    // kCases[3] is the file cut short, which fails with parser_gave_up.
    const Compiled bad = fixture.compile({kCases[3].files});
    ASSERT_NE(bad.result, mibc::Compile_Result::success);
    // The output read after the failure must equal the earlier one: a failed compile leaves the
    // last output in place.
    EXPECT_EQ(bad.output, good.output);
}

TEST(PublishedForms, AMissingImportSaysWhereItWasLookedFor) {
    Compile_Fixture fixture;
    // The error text must name this exact directory as the place where the module's file was
    // sought.
    fixture.compiler.set_search_path({fixture.dir.path() + "/nowhere"});
    const Compiled compiled = fixture.compile("M DEFINITIONS ::= BEGIN\nIMPORTS x FROM ELSEWHERE-MIB;\ny OBJECT IDENTIFIER ::= { x 1 }\nEND\n");
    EXPECT_EQ(compiled.result, mibc::Compile_Result::errors_found);
    // The second line is indented by two spaces and follows the error line directly, so both lines
    // are matched as one string.
    EXPECT_NE(compiled.errors.find("E: (2,15) module \"ELSEWHERE-MIB\" not defined\r\n"
                                   "  no file of module \"ELSEWHERE-MIB\" in " + fixture.dir.path() + "/nowhere\r\n"),
              std::string::npos)
        << compiled.errors;
}

}  // namespace
