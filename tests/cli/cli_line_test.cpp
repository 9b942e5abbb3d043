// quorvan-cli in both roles, each its own process, on the two ends of a
// null-modem cable of pseudo-terminals.
#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

#include "cli/null_modem.h"
#include "tests/support/child_process.h"
#include "tests/support/process.h"
#include "tests/support/sample.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets its own pair of pseudo-terminals and two work directories holding the sample
// files; the field device uses cable.second and central commands use cable.first. Members are
// destroyed in reverse order of declaration, so field goes before the directories and the cable.
class Cli_Line : public ::testing::Test {
protected:
    Cli_Line() {
        copy_sample_into(central_dir);
        copy_sample_into(field_dir);
    }

    // Extra arguments go after the port. Waiting for the field's ready line keeps a central
    // request from going out before anyone answers it. The ASSERT only leaves this helper; the
    // calling test carries on.
    void start_field(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv = {QUORVAN_CLI, "--workdir", field_dir.path(), "field", "--port", cable.second()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        field = std::make_unique<Child_Process>(argv);
        ASSERT_TRUE(field->wait_for("Field device answering on " + cable.second())) << field->output();
    }

    // Runs one central command to its end. The work directory goes in front of the command and the
    // port after all its arguments: {"get", "demoName.0"} runs as QUORVAN_CLI --workdir <central>
    // get demoName.0 --port <first>.
    Process_Result central(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {QUORVAN_CLI, "--workdir", central_dir.path()});
        arguments.insert(arguments.end(), {"--port", cable.first()});
        return run_process(arguments);
    }

    // rfind takes the last occurrence, so the check covers the final result, message and value
    // lines; an absent start gives "", which then fails the comparison.
    static std::string tail_from(const std::string& text, const std::string& start) {
        const size_t at = text.rfind(start);
        return at == std::string::npos ? "" : text.substr(at);
    }

    Null_Modem cable;
    Temp_Dir central_dir;
    Temp_Dir field_dir;
    std::unique_ptr<Child_Process> field;
};

// Each of these is refused as usage, with exit status 2: no port, no object, a value on get, an
// unknown injection name, a drop of 8192.
TEST_F(Cli_Line, LineCommandsRefuseWhatTheyCannotUse) {
    const std::vector<std::vector<std::string>> usage = {
        {QUORVAN_CLI, "field"},
        {QUORVAN_CLI, "get", "--port", "/dev/null"},
        {QUORVAN_CLI, "get", "--port", "/dev/null", "demoInteger.0=3"},
        {QUORVAN_CLI, "field", "--port", "/dev/null", "--inject", "bad-crc,sunspots"},
        {QUORVAN_CLI, "set", "--port", "/dev/null", "--drop", "8192", "demoInteger.0=3"},
    };
    for (const auto& argv : usage) {
        const Process_Result result = run_process(argv);
        // The last argument tells which case failed.
        EXPECT_EQ(result.exit_status, 2) << argv.back();
        EXPECT_NE(result.err.find("usage: quorvan-cli"), std::string::npos);
    }
    EXPECT_NE(run_process(usage[3]).err.find("unknown error to inject: sunspots"), std::string::npos);

    // A port that does not exist passes the usage checks and fails when opened, so it exits 1, not
    // 2.
    const Process_Result no_port = run_process(
        {QUORVAN_CLI, "--workdir", central_dir.path(), "get", "--port", central_dir.file("nowhere"), "demoInteger.0"});
    EXPECT_EQ(no_port.exit_status, 1);
    EXPECT_NE(no_port.err.find("cannot open the port"), std::string::npos) << no_port.err;
}

TEST_F(Cli_Line, ASetAndItsReadBackCrossTheCable) {
    start_field();
    // Two objects are set in one command; value shows -7, the one given last.
    Process_Result result = central({"set", "demoName.0=Main Street", "demoTemperature.0=-7"});
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(tail_from(result.out, "result:"), "result: 0\nmessage: \nvalue: -7\n");
    result = central({"get", "demoName.0"});
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(tail_from(result.out, "result:"), "result: 0\nmessage: \nvalue: Main Street\n");
    // Both stations keep their line activity.
    EXPECT_NE(central_dir.read("quorvanlog.txt").find(" Sending:\n7E 05 13 C1 30"), std::string::npos);
    EXPECT_NE(field_dir.read("quorvanlog.txt").find("Main Street"), std::string::npos);
    // The field device stops on request with exit status 0.
    EXPECT_EQ(field->stop(), 0);
    EXPECT_NE(field->output().find("Field device stopped"), std::string::npos);
}

// On a PPP line a request first brings the link up to the Network phase;
// a station that starts again negotiates again with the same field device.
TEST_F(Cli_Line, RequestsCrossAPppLine) {
    // Both ends get the same link options; central gets them after its command.
    const std::vector<std::string> ppp = {"--link", "ppp", "--secret", "orchid", "--restart-ms", "150"};
    start_field(ppp);
    std::vector<std::string> set = {"set", "demoName.0=Elm Street"};
    set.insert(set.end(), ppp.begin(), ppp.end());
    Process_Result result = central(set);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(tail_from(result.out, "result:"), "result: 0\nmessage: \nvalue: Elm Street\n") << result.err;
    EXPECT_NE(result.out.find("\nCHAP Authentication successful, NTCIP over PPP enabled"), std::string::npos);

    std::vector<std::string> get = {"get", "demoName.0"};
    get.insert(get.end(), ppp.begin(), ppp.end());
    result = central(get);
    EXPECT_EQ(tail_from(result.out, "result:"), "result: 0\nmessage: \nvalue: Elm Street\n")
        << result.out << result.err << field->output();

    // get is now {get, demoName.0, --link, ppp, --secret, orchid, --restart-ms, 150}: size 8, so
    // index 5 is the secret.
    get[get.size() - 3] = "lilac";  // the wrong secret
    get.insert(get.end(), {"--timeout", "2"});
    result = central(get);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.out.find("\nCHAP Authentication failed"), std::string::npos) << result.out;
    // The refusal names the state and phase the link stopped in.
    EXPECT_NE(result.err.find("the PPP link did not reach the Network phase: Opened, Authentication"),
              std::string::npos)
        << result.err;
}

// The ppp command drives the link one step a line.
TEST_F(Cli_Line, PppStepsDriveTheLinkByHand) {
    start_field({"--link", "ppp", "--secret", "orchid", "--restart-ms", "150"});
    // One interactive process; each send_line is one step, and each answer is awaited in the
    // output.
    Child_Process central({QUORVAN_CLI, "--workdir", central_dir.path(), "ppp", "--port", cable.first(), "--secret",
                           "orchid", "--restart-ms", "150"});
    central.send_line("show");
    EXPECT_TRUE(central.wait_for("state: 0 Initial\nphase: 0 Dead\n")) << central.output();
    central.send_line("start");
    central.send_line("wait 10 Network");
    central.send_line("show");
    EXPECT_TRUE(central.wait_for("state: 9 Opened\nphase: 3 Network\n")) << central.output();
    central.send_line("raw Echo-Request 7");
    // 7D 23 is 0x03 escaped (0x03 XOR 0x20), since PPP escapes octets below 0x20.
    EXPECT_TRUE(central.wait_for("frame: 7E FF 7D 23 C0 21 7D 29 7D 27 ")) << central.output();
    // The reply is taken in by the receiver thread; the close must come after it.
    bool replied = false;
    // Each try sends show and counts only output after before_show, so an earlier show's event
    // line cannot match; up to 100 tries, each waiting 100 ms for RXR.
    for (int attempt = 0; attempt < 100 && !replied; ++attempt) {
        const size_t before_show = central.output_size();
        central.send_line("show");
        ASSERT_TRUE(central.wait_for("event: ", before_show)) << central.output();
        replied = central.wait_for("event: 19 RXR\n", before_show, std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(replied) << central.output();
    // The receiver's texts may come between one step's lines and the next's.
    const size_t before_close = central.output_size();
    central.send_line("set-event Close");
    central.send_line("show");
    EXPECT_TRUE(central.wait_for("result: 2\n", before_close)) << central.output();
    EXPECT_TRUE(central.wait_for("state: 4 Closing\nphase: 4 Terminating\nevent: 4 Close\n", before_close))
        << central.output();
    // Only what comes after the line is sent answers it.
    const size_t before_bogus = central.output().size();
    // A name that is no event is refused with the names, and ends the run.
    central.send_line("event Bogus");
    EXPECT_TRUE(central.wait_for("No event is named \"Bogus\"; the events are: Up Down Open Close", before_bogus))
        << central.output();
    EXPECT_TRUE(central.wait_for("ppp step failed: event Bogus")) << central.output();
}

// PAP would still go out as CHAP: the step is refused with the reason.
TEST_F(Cli_Line, PppOptionsNamingAProtocolNotOfferedFailTheStep) {
    // No field device is started; the refusal comes before anything goes out, and the failed step
    // makes the process exit 1.
    Child_Process central({QUORVAN_CLI, "--workdir", central_dir.path(), "ppp", "--port", cable.first()});
    central.send_line("options auth=0xC023");
    EXPECT_TRUE(central.wait_for("CHAP (0xC223, MD5) only")) << central.output();
    EXPECT_TRUE(central.wait_for("ppp step failed: options auth=0xC023")) << central.output();
    EXPECT_EQ(central.finish(), 1) << central.output();
}

// Three failures, each exiting 1. A read-only object gives result 0 with the SNMP error; the
// injected bad address gives 8192; the injected lost response with a one-second timeout gives 16.
TEST_F(Cli_Line, ARefusedOrSpoiledAnswerFailsTheCommand) {
    start_field();
    Process_Result result = central({"set", "demoCounter.0=5"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(tail_from(result.out, "result:"), "result: 0\nmessage: SNMP Error: Read only object\nvalue: \n");

    // Each injection is confirmed before the request is sent, so the request meets the injected
    // fault.
    field->send_line("inject bad-address");
    ASSERT_TRUE(field->wait_for("Injecting: bad-address"));
    result = central({"get", "demoInteger.0"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(tail_from(result.out, "result:"),
              "result: 8192\nmessage: Error: Invalid address in message received.\nvalue: 0\n");

    field->send_line("inject no-response 1");
    ASSERT_TRUE(field->wait_for("Injecting: no-response"));
    // Snapshot of the settings, to prove that --timeout does not change them.
    const std::string settings = central_dir.read("NQuorvan.ini");
    result = central({"get", "--timeout", "1", "demoInteger.0"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(tail_from(result.out, "result:"),
              "result: 16\nmessage: Error: The last message response timed out.\nvalue: \n");
    // The time-out was for that request only.
    EXPECT_EQ(central_dir.read("NQuorvan.ini"), settings);
}

// The second verdict passes checkInvalidCRC's flag, which a good answer leaves at zero, so it
// fails and makes the run exit 1. The third verdict is named after the answer read from
// answers.txt. The report holds the three verdicts plus one case for reaching the script's end,
// four in all, with <, &, > and " escaped.
TEST_F(Cli_Line, AMacroRecordsItsVerdictsAsJUnitXml) {
    start_field();
    central_dir.write("check.mac",
                      "int id; int flags; int s; int i; string m[9];\n"
                      "setField_SizeOfTheArray(1); setField_arraylist(\"demoInteger.0\", 1);\n"
                      "id = sendGet(); flags = getError(m, id, s, i);\n"
                      "verdict(\"answered\", 1 - checkNoResponse(flags));\n"
                      "verdict(\"name <&> \\\"q\\\"\", checkInvalidCRC(flags));\n"
                      "verdict(inuser(\"Name of the last check?\"), 1)\n");
    central_dir.write("answers.txt", "typed answer\n");
    Process_Result result = central({"macro", central_dir.file("check.mac"), "--input", central_dir.file("answers.txt"),
                                     "--report", central_dir.file("report.xml")});
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("\nRunning macro\n" + central_dir.file("check.mac") + "\nFile parsed successfully\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Name of the last check? typed answer\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nverdicts: 2 passed, 1 failed; the script ran to its end\n"), std::string::npos);
    EXPECT_EQ(central_dir.read("report.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"quorvan-macro\" tests=\"4\" failures=\"1\" errors=\"0\">\n"
              "  <testsuite name=\"check\" tests=\"4\" failures=\"1\" errors=\"0\">\n"
              "    <testcase classname=\"check\" name=\"answered\"/>\n"
              "    <testcase classname=\"check\" name=\"name &lt;&amp;&gt; &quot;q&quot;\">\n"
              "      <failure message=\"verdict failed\"/>\n"
              "    </testcase>\n"
              "    <testcase classname=\"check\" name=\"typed answer\"/>\n"
              "    <testcase classname=\"check\" name=\"the script ran to its end\"/>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
    // The run's output is in the line-activity log as well.
    EXPECT_NE(central_dir.read("quorvanlog.txt").find("Verdict answered: passed\n"), std::string::npos);

    // All verdicts passed and the script ran to its end: success.
    central_dir.write("pass.mac", "verdict(\"fine\", 1)");
    result = central({"macro", central_dir.file("pass.mac")});
    EXPECT_EQ(result.exit_status, 0) << result.out;

    // A script that stops on an error fails, and the report says so.
    central_dir.write("stops.mac", "verdict(\"before\", 1); goto nowhere");
    // Column 23 is the g of goto: the statement before it, with its "; ", takes 22 characters.
    result = central({"macro", central_dir.file("stops.mac"), "--report", central_dir.file("stops.xml")});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.out.find("goto nowhere: no label nowhere is defined.\n  at line 1, column 23\nThe macro stops here.\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(central_dir.read("stops.xml").find("errors=\"1\""), std::string::npos);
    EXPECT_NE(central_dir.read("stops.xml").find("<error message="), std::string::npos);

    // So does one that does not parse.
    central_dir.write("bad.mac", "verdict(\"x\", 1) junk");
    // Text after the last statement fails the parse, so the run exits 1.
    EXPECT_EQ(central({"macro", central_dir.file("bad.mac")}).exit_status, 1);
}

// Scripts stop loudly: a lone & is a parse error, run-time errors fail the
// run and its report, and answers that run out stop it.
TEST_F(Cli_Line, AMacroThatGoesWrongFailsLoudly) {
    start_field();
    // Column 15 of "flags = 32768 & 32;" is the &.
    central_dir.write("lone.mac", "int flags;\nflags = 32768 & 32;\nverdict(\"after\", 1)");
    Process_Result result = central({"macro", central_dir.file("lone.mac")});
    EXPECT_EQ(result.exit_status, 1) << result.out;
    EXPECT_NE(result.out.find("Invalid input file\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  at line 2, column 15\n"), std::string::npos) << result.out;

    // The error points at column 1, the start of the statement holding the division, and the run
    // counts it as a run-time error.
    central_dir.write("divides.mac", "int a;\na = 7 / 0;\nverdict(\"ran\", 1)");
    result = central({"macro", central_dir.file("divides.mac"), "--report", central_dir.file("divides.xml")});
    EXPECT_EQ(result.exit_status, 1) << result.out;
    EXPECT_NE(result.out.find("Division by zero - Results will be invalid.\n  at line 2, column 1\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("1 run-time error in the script.\n"), std::string::npos) << result.out;
    EXPECT_NE(central_dir.read("divides.xml").find("<error message="), std::string::npos);

    // Two prompts but a single answer line: the second prompt stops the run before the verdict is
    // reached.
    central_dir.write("asks.mac", "string a[9]; string b[9];\ncopy(a, inuser(\"first?\"));\ncopy(b, inuser(\"second?\"));\n"
                                  "verdict(\"asked\", 1)");
    central_dir.write("one.txt", "only one\n");
    result = central({"macro", central_dir.file("asks.mac"), "--input", central_dir.file("one.txt")});
    EXPECT_EQ(result.exit_status, 1) << result.out;
    EXPECT_NE(result.out.find("The prompt got no answer (the answers given to the run have run out).\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Verdict asked"), std::string::npos) << result.out;
}

TEST_F(Cli_Line, AReportThatCannotBeWrittenFailsTheRunWithTheReason) {
    central_dir.write("pass.mac", "verdict(\"fine\", 1)");
    // /dev/full takes the open and refuses the octets, as a full disk does.
    const Process_Result full = central({"macro", central_dir.file("pass.mac"), "--report", "/dev/full"});
    EXPECT_EQ(full.exit_status, 1) << full.out;
    EXPECT_NE(full.err.find("quorvan-cli: the report /dev/full could not be written: No space left on device"),
              std::string::npos)
        << full.err;
    // A folder that does not exist fails at the open, whereas /dev/full fails at the write; both
    // exit 1 with the system's reason.
    const Process_Result nowhere =
        central({"macro", central_dir.file("pass.mac"), "--report", central_dir.file("no/such/dir/r.xml")});
    EXPECT_EQ(nowhere.exit_status, 1);
    EXPECT_NE(nowhere.err.find("r.xml could not be written: No such file or directory"), std::string::npos)
        << nowhere.err;
}

// The sleep holds the script after two verdicts, and the signal is sent only once the second has
// printed. For each signal, the run exits 128 plus the signal number (130 for SIGINT). The report
// keeps both verdicts, never lists "after", and marks the end case with an error naming the
// signal.
TEST_F(Cli_Line, AnInterruptedMacroReportsTheVerdictsSoFar) {
    central_dir.write("long.mac", "verdict(\"before\", 1); verdict(\"also\", 0); sleep(600000); verdict(\"after\", 1)");
    for (const int signal_number : {SIGINT, SIGTERM}) {
        Child_Process run({QUORVAN_CLI, "--workdir", central_dir.path(), "macro", central_dir.file("long.mac"),
                           "--report", central_dir.file("long.xml"), "--port", cable.first()});
        ASSERT_TRUE(run.wait_for("Verdict also: failed")) << run.output();
        run.send_signal(signal_number);
        EXPECT_EQ(run.finish(), 128 + signal_number) << run.output();
        EXPECT_NE(run.output().find("verdicts: 1 passed, 1 failed; the script was interrupted"), std::string::npos)
            << run.output();
        const std::string report = central_dir.read("long.xml");
        EXPECT_NE(report.find("name=\"before\"/>"), std::string::npos) << report;
        EXPECT_NE(report.find("name=\"also\">\n      <failure"), std::string::npos) << report;
        EXPECT_EQ(report.find("after"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("name=\"the script ran to its end\">\n      <error message=\"the script "
                                          "was interrupted by ") +
                              (signal_number == SIGINT ? "SIGINT" : "SIGTERM") + "\"/>"),
                  std::string::npos)
            << report;
    }
}

TEST_F(Cli_Line, ADynFileNobodyAnsweredFailsTheLoad) {
    // No field device on the cable: every Set times out.
    central_dir.write("one.dyn", "5\r\n!Owner\r\nOrchid\r\n1\r\n0\r\n0\r\n1\r\ndemoByte.0\r\n\r\n");
    // env sets QUORVAN_DYNOBJ_PAUSE_MS for this run only. With no field device and a one-second
    // timeout, the first Set times out and the load reports the object as not written.
    const Process_Result result =
        run_process({"/usr/bin/env", "QUORVAN_DYNOBJ_PAUSE_MS=20", QUORVAN_CLI, "--workdir", central_dir.path(),
                     "dynobj", "load", central_dir.file("one.dyn"), "--timeout", "1", "--port", cable.first()});
    EXPECT_EQ(result.exit_status, 1) << result.out;
    EXPECT_NE(result.out.find("Dynamic object 5 was not written into the device: Error: The last message response "
                              "timed out."),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("result: 1\n"), std::string::npos) << result.out;
}

TEST_F(Cli_Line, TheMacroCommandRefusesWhatItCannotUse) {
    // A script with no port, a port with no script, two scripts, and --report without its file are
    // each refused as usage, with exit status 2.
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {QUORVAN_CLI, "macro", "--port", "/dev/null"},
             {QUORVAN_CLI, "macro", "a.mac"},
             {QUORVAN_CLI, "macro", "a.mac", "b.mac", "--port", "/dev/null"},
             {QUORVAN_CLI, "macro", "a.mac", "--port", "/dev/null", "--report"},
         }) {
        const Process_Result result = run_process(argv);
        EXPECT_EQ(result.exit_status, 2) << argv.size();
        EXPECT_NE(result.err.find("usage: quorvan-cli"), std::string::npos);
    }
    // An answers file that is missing is found only at run time: exit 1 with its own message, not
    // usage.
    const Process_Result no_answers = central({"macro", "a.mac", "--input", central_dir.file("none.txt")});
    EXPECT_EQ(no_answers.exit_status, 1);
    EXPECT_NE(no_answers.err.find("cannot read the answers in"), std::string::npos);
}

}  // namespace
