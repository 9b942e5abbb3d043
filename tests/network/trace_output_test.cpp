// The field device's trace never holds its line: standard output that nobody
// reads, a reader that goes away, a log at its size limit, a log renamed
// under it and a log that cannot be written all leave it answering.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/network/network_fixture.h"
#include "tests/support/process.h"

namespace {

const Request_Plan kGetName{Kind::get, {{"demoName.0", "", 0}}};

// More trace than a pipe, the display queue and the log limits below hold.
constexpr int kManyRequests = 400;

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class Trace_Output : public Network_Test {
protected:
    // A field device on UDP whose output goes where `output` says; true
    // once it answers.
    bool start_quiet_field(Child_Process::Output output, const std::vector<std::string>& options = {}) {
        port_number = free_loopback_port(SOCK_DGRAM);
        const std::string port = "udp:127.0.0.1:" + std::to_string(port_number);
        std::vector<std::string> argv{QUORVAN_CLI, "--workdir", field_dir.path(), "field", "--port", port};
        argv.insert(argv.end(), options.begin(), options.end());
        field = std::make_unique<Child_Process>(argv, output);
        if (!use_port(port)) return false;
        // Nothing says it is ready where nobody reads: ask until it answers.
        for (int tries = 0; tries < 10; ++tries)
            if (round_trip(kGetName).result == 0) return true;
        return false;
    }

    int answered(int requests) {
        int count = 0;
        for (int i = 0; i < requests; ++i)
            if (round_trip(kGetName).result == 0) ++count;
        return count;
    }

    std::string field_file(const std::string& name) const { return field_dir.path() + "/" + name; }

    uint16_t port_number = 0;
};

TEST_F(Trace_Output, AFieldDeviceWhoseOutputNobodyReadsGoesOnAnswering) {
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::unread));
    EXPECT_EQ(answered(kManyRequests), kManyRequests);

    // The reader comes back: it is told how much it missed, and the trace goes on.
    field->collect_output();
    EXPECT_EQ(answered(1), 1);
    EXPECT_TRUE(field->wait_for("trace lines dropped: standard output was not read")) << field->output();

    // The reader goes for good: no SIGPIPE, the answers go on.
    field->stop();
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::unread));
    field->close_output();
    EXPECT_EQ(answered(20), 20);
    EXPECT_EQ(field->stop(), 0);
}

TEST_F(Trace_Output, TheLogIsTurnedOverAtItsLimitAndKeepsTheOlderFilesAsked) {
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::collected, {"--log-limit", "16k", "--log-files", "2"}));
    EXPECT_EQ(answered(kManyRequests / 4), kManyRequests / 4);
    field->stop();
    for (const char* name : {"quorvanlog.txt", "quorvanlog.txt.1", "quorvanlog.txt.2"}) {
        ASSERT_TRUE(std::filesystem::exists(field_file(name))) << name;
        EXPECT_LE(std::filesystem::file_size(field_file(name)), 16u << 10) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(field_file("quorvanlog.txt.3")));
    std::ifstream older(field_file("quorvanlog.txt.1"));
    const std::string text((std::istreambuf_iterator<char>(older)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GET RESPONSE"), std::string::npos);
}

TEST_F(Trace_Output, ALogRenamedAwayIsOpenedAfreshOnSighup) {
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::collected));
    // The log is written by a thread of its own: it is there once the device said something.
    for (int tries = 0; tries < 200 && !std::filesystem::exists(field_file("quorvanlog.txt")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::filesystem::rename(field_file("quorvanlog.txt"), field_file("moved.txt"));
    field->send_signal(SIGHUP);
    // The signal arrives in its own time: the first Get after it opens the log.
    for (int tries = 0; tries < 20 && !std::filesystem::exists(field_file("quorvanlog.txt")); ++tries)
        EXPECT_EQ(answered(1), 1);
    EXPECT_TRUE(std::filesystem::exists(field_file("quorvanlog.txt"))) << field->output();
    EXPECT_EQ(field->stop(), 0);
}

TEST_F(Trace_Output, ALogThatCannotBeWrittenIsSaidOnceAndTheStationGoesOn) {
    std::filesystem::create_directory(field_file("quorvanlog.txt"));
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::collected));
    EXPECT_EQ(answered(10), 10);
    field->stop();
    EXPECT_EQ(count_of(field->output(), "the log quorvanlog.txt could not be opened: Is a directory; the station "
                                        "goes on without it"),
              1u)
        << field->output();
}

TEST_F(Trace_Output, DatagramsTheKernelDroppedAreSaid) {
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::collected));
    // A stopped device lets its socket's buffer fill; the rest is dropped.
    field->send_signal(SIGSTOP);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_number);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char junk = 0x30;
    for (int i = 0; i < 100000; ++i)
        ::sendto(sender, &junk, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(sender);
    field->send_signal(SIGCONT);
    // The kernel hands its count with the next datagram it queues: a request.
    const std::string said = "datagrams: the socket's receive buffer was full (";
    for (int tries = 0; tries < 20 && field->output().find(said) == std::string::npos; ++tries) answered(1);
    EXPECT_NE(field->output().find(said), std::string::npos);
    EXPECT_EQ(field->stop(), 0);
}

TEST_F(Trace_Output, ASecondDeviceCannotTakeAUdpPortAnotherHolds) {
    ASSERT_TRUE(start_quiet_field(Child_Process::Output::collected));
    const Process_Result second = run_process({QUORVAN_CLI, "--workdir", central_dir.path(), "field", "--port",
                                               "udp:127.0.0.1:" + std::to_string(port_number)});
    EXPECT_EQ(second.exit_status, 1) << second.out;
    EXPECT_NE(second.err.find("cannot open the port"), std::string::npos) << second.err;
    EXPECT_EQ(answered(1), 1);
}

}  // namespace
