// quorvan-cli as a separate process on a working directory of its own.
#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/sample.h"
#include "tests/support/temp_dir.h"

namespace {

// The "Replacing" lines the substitution passes print for the sample.
const char* const kReplacing =
    "\nReplacing OwnerString with DisplayString"
    "\nReplacing DemoPercent with INTEGER (0..100)"
    "\nReplacing DemoLabel with DisplayString (SIZE (0..16))"
    "\nReplacing OwnerString with DisplayString"
    "\nReplacing DemoPercent with INTEGER (0..100)"
    "\nReplacing DemoLabel with DisplayString (SIZE (0..16))\n";

class Cli : public ::testing::Test {
protected:
    // The sample is copied in the constructor, so every test starts from the same files, and any
    // file a test writes or removes stays in its own directory.
    Cli() { copy_sample_into(dir); }

    // Takes the arguments by value, so the executable can be put in front without touching the
    // caller's vector; it becomes the first element passed to run_process.
    Process_Result run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), QUORVAN_CLI);
        return run_process(arguments);
    }
    // Puts "--workdir DIR" in front, and run then adds the executable, giving e.g. {QUORVAN_CLI,
    // "--workdir", dir, "load"}, with the option ahead of the command as the usage line shows.
    Process_Result run_in_dir(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--workdir", dir.path()});
        return run(arguments);
    }

    Temp_Dir dir;
};

// Each case is a malformed command line: no command, an unknown one, --workdir without its value,
// --verbose ahead of load, info with zero or two names, and load with an extra argument. Each must
// exit 2, print nothing on stdout and print the usage on stderr.
TEST_F(Cli, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"--workdir"}, {"--verbose", "load"}, {"info"}, {"info", "a", "b"}, {"load", "extra"},
    };
    for (const auto& arguments : cases) {
        const Process_Result result = run(arguments);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: quorvan-cli"), std::string::npos) << result.err;
    }
    // rfind(text, 0) == 0 checks that the text is a prefix, so the specific reason comes before
    // the usage.
    EXPECT_EQ(run({"info"}).err.rfind("quorvan-cli: info needs exactly one NAME or OID\n", 0), 0u);
}

TEST_F(Cli, HelpPrintsTheUsage) {
    const Process_Result result = run({"--help"});
    EXPECT_EQ(result.exit_status, 0);
    // Unlike the usage errors, --help prints the usage on stdout and exits 0; this uses the same
    // prefix check.
    EXPECT_EQ(result.out.rfind("usage: quorvan-cli [--workdir DIR] COMMAND [OPTIONS] [ARGUMENTS]\n", 0), 0u);
}

TEST_F(Cli, CompileRunsTheCompilerAlone) {
    dir.write("bad.mib", "A DEFINITIONS ::= BEGIN\nx OBJECT IDENTIFIER ::= { 1 }\nx OBJECT IDENTIFIER ::= { 2 }\nEND\n");
    Process_Result result = run_in_dir({"compile", "bad.mib", "--errors", "bad.err"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out,
              "E: (3,0) \"x\" already defined in current module\r\n"
              "\n*** bad.mib parsed with 1 error and 0 warnings\nresult: 6\n");
    // The errors file holds the findings and the summary line but not the final "result: 6", which
    // is cut from stdout before the comparison.
    EXPECT_EQ(dir.read("bad.err"), result.out.substr(0, result.out.size() - std::string("result: 6\n").size()));
    // compile only runs the compiler, so no loaded-tree output appears.
    EXPECT_FALSE(dir.exists("Mibint.out"));  // nothing loaded

    // A source that cannot be opened gives result 10; the exit status is not checked here.
    result = run_in_dir({"compile", "missing.mib"});
    EXPECT_EQ(result.out, "result: 10\n");
    EXPECT_EQ(run({"compile"}).exit_status, 2);
}

// Modules named on the command line are found on the --mib-dir folders, with every module they import.
TEST_F(Cli, CompileFindsModulesByName) {
    const std::string corpus = source_file("tests/fixtures/mibs/ietf");
    // Two modules on one command line: a row of IF-MIB and a name from TCP-MIB must both reach
    // if.out.
    Process_Result result = run_in_dir({"compile", "--mib-dir", corpus, "IF-MIB", "TCP-MIB", "--output", "if.out"});
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_NE(result.out.find(" parsed successfully\nresult: 0\n"), std::string::npos) << result.out;
    const std::string output = dir.read("if.out");
    EXPECT_NE(output.find("1.3.6.1.2.1.31.1.1.1.6 ifHCInOctets ifXEntry Counter64 read-only current\n"), std::string::npos);
    EXPECT_NE(output.find(" tcpConnectionState "), std::string::npos);

    // An unknown module name exits 1, and the compiler names the include file it could not open.
    result = run_in_dir({"compile", "--mib-dir", corpus, "NO-SUCH-MIB"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.out.find("Error opening Include file \"NO-SUCH-MIB\""), std::string::npos) << result.out;
}

TEST_F(Cli, LoadCompilesTheSourcesWhenThereAreAny) {
    // With sources in the working directory, load compiles them first, so the stale Mibi.out must
    // be replaced by the output compiled from the sample.
    for (const char* name : {"Mibi", "QUORVAN-SMI.mib", "QUORVAN-DEMO-MIB.mib"})
        dir.write(name, read_source_file(std::string("mibs/") + name));
    dir.write("Mibi.out", "left over from an older compile\n");
    Process_Result result = run_in_dir({"load"});
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(dir.read("Mibi.out"), read_source_file("mibs/demo.out"));

    // A module with no definitions makes the compiler fail; load then prints Errors.out after its
    // error line and exits 1 with result 6.
    dir.write("QUORVAN-DEMO-MIB.mib", "QUORVAN-DEMO-MIB DEFINITIONS ::= BEGIN\nEND\n");
    result = run_in_dir({"load"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.out.find("error: the MIB compiler failed; its findings (Errors.out):\n"
                              "E: (5,0) Module must contain definitions - terminating\r\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("result: 6\n"), std::string::npos);
}

TEST_F(Cli, LoadReportsTheResult) {
    Process_Result result = run_in_dir({"load"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(kReplacing) + "result: 0\n");
    EXPECT_TRUE(dir.exists("NQuorvan.ini"));

    // Without TreeCfg.ini the load fails after the substitution lines, giving exit 1 and result 1.
    std::remove(dir.file("TreeCfg.ini").c_str());
    result = run_in_dir({"load"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, std::string(kReplacing) + "error: Open on the Table Configuration File failed!\nresult: 1\n");
}

TEST_F(Cli, TheSettingsFileIsReadStrictlyAndLeftAsTheTesterWroteIt) {
    const std::string settings = "SERIAL\nCOM1\n9600\n-5\n\nKING\n\n# the bench in room 4\n";
    dir.write("NQuorvan.ini", settings);
    const Process_Result result = run_in_dir({"load"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // Only the text before the first "\nReplacing" is compared, which is the settings warnings
    // printed ahead of the substitutions.
    EXPECT_EQ(result.out.substr(0, result.out.find("\nReplacing")),
              "NQuorvan.ini line 4: \"-5\" is not a time-out from 1 to 65535 seconds; 10 is used\n"
              "NQuorvan.ini line 6: \"KING\" is not FIELD or CENTRAL; CENTRAL is used\n");
    EXPECT_EQ(dir.read("NQuorvan.ini"), settings);
}

TEST_F(Cli, DynobjShowReadsTheLoadedTree) {
    // On the sample tree, dynamic object 1 holds 0 objects.
    Process_Result result = run_in_dir({"dynobj", "show", "1"});
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(result.out, std::string(kReplacing) + "dynamic object 1: 0 objects\n");
    // A MIB that cannot be loaded says why, not "-1 objects".
    std::remove(dir.file("TreeCfg.ini").c_str());
    result = run_in_dir({"dynobj", "show", "1"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, std::string(kReplacing) + "error: Open on the Table Configuration File failed!\n");
}

TEST_F(Cli, AMissingWorkingDirectoryIsAFailure) {
    // A --workdir that does not exist is a failure with exit 1, not the usage status 2, and it is
    // reported on stderr.
    const Process_Result result = run({"--workdir", dir.file("nowhere"), "load"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("cannot use working directory"), std::string::npos);
}

TEST_F(Cli, TreePrintsTheWholeTree) {
    // TreeCfg.ini is overwritten with these sizes, so the printed tree matches the fixture text
    // exactly.
    dir.write("TreeCfg.ini",
              "dynObjNumber = 13\ndynObjIndex = 1\ndemoSignalIndex = 2\ndemoDetectorGroup = 2\ndemoDetectorNumber = 2\n");
    const Process_Result result = run_in_dir({"tree"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, kReplacing + read_source_file("tests/fixtures/cli_tree.txt"));
}

TEST_F(Cli, InfoPrintsEveryField) {
    // The range -40..85 is reported in two parts: neg_lower -40 and neg_upper 0, then lower 0 and
    // upper 85.
    Process_Result result = run_in_dir({"info", "demoTemperature.0"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(kReplacing) +
                              "syntax: INTEGER (-40..85)\n"
                              "access: read-write\n"
                              "status: mandatory\n"
                              "further: \n"
                              "oid: 1.3.6.1.4.1.1206.4.2.99.1.3.0\n"
                              "value: 0\n"
                              "value_type: 2\n"
                              "instance: 0\n"
                              "name: demoTemperature.0\n"
                              "neg_lower: -40\n"
                              "neg_upper: 0\n"
                              "lower: 0\n"
                              "upper: 85\n"
                              "description: The cabinet temperature in degrees Celsius.\n"
                              "result: 0\n");

    // An enumerated object lists its names with their values on one "names:" line.
    result = run_in_dir({"info", "demoMode"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("\nnames: off(1) on(2) flashing(3)\n"), std::string::npos) << result.out;

    // A numeric OID is looked up like a name.
    result = run_in_dir({"info", "1.3.6.1.4.1.1206.4.2.99.1"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("name: demoScalars\n"), std::string::npos);

    // demoByte is found, and the exit status is 0 even though the reported result is 2.
    result = run_in_dir({"info", "demoByte"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("syntax: INTEGER (0..255)\n"), std::string::npos);
    EXPECT_NE(result.out.find("result: 2\n"), std::string::npos);

    // An unknown name exits 1 with result -1.
    result = run_in_dir({"info", "noSuchThing"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, std::string(kReplacing) + "error: no node is named or numbered noSuchThing\nresult: -1\n");
}

}  // namespace
