/*
 * Fixtures for tests where the engine in the test is the central station on a network line and its
 * peers run as separate processes. Each Network_Test copies the sample files into a central and a
 * field directory, works in the central one, starts the engine as central station on a serial line
 * to /dev/null and compiles the MIB; a test then opens the real line with use_port or starts
 * quorvan-cli as field device with start_field. Requests go out through send, and outcome reads
 * the result, message, status, index and value by the returned id. Everything the engine displays
 * is gathered in one shared buffer.
 */
#include "tests/network/network_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "quorvan.h"
#include "tests/support/owned_text.h"
#include "tests/support/sample.h"

namespace {

// Guards displayed, which the receiver thread's callback appends to while the test thread reads
// it.
std::mutex display_mutex;
std::string displayed;

// Callback for the engine: each displayed text becomes one line of the buffer; it always returns
// 0.
int32_t collect_display(const char* text) {
    std::lock_guard lock(display_mutex);
    displayed += text;
    displayed += '\n';
    return 0;
}

// Objects snmpd serves, with the values it starts from.
constexpr const char* kSnmpdObjects =
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.1.0 integer 7\n"
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.2.0 integer 9\n"
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.6.0 octet_str \"snmpd here\"\n"
    // demoOctets as a number: a Set of octets is of the wrong type (badValue).
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.5.0 integer 3\n"
    // Values the demo MIB does not allow: demoTemperature is -40..85,
    // demoPercent 0..100.
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.3.0 integer 300\n"
    "override -rw .1.3.6.1.4.1.1206.4.2.99.1.12.0 integer 150\n";

}  // namespace

// Returns a copy taken under the lock.
std::string central_display() {
    std::lock_guard lock(display_mutex);
    return displayed;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back before the
// socket is closed.
uint16_t free_loopback_port(int type) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The port is chosen before the process starts so the configuration and command line can name it.
Snmpd_Process::Snmpd_Process(const Temp_Dir& dir) : port_(free_loopback_port(SOCK_DGRAM)) {
    // Reads use "public" and writes "Orchid", the community the tests send by default.
    dir.write("snmpd.conf", std::string("rocommunity public 127.0.0.1\nrwcommunity Orchid 127.0.0.1\n") + kSnmpdObjects);
    // -C: this file only; -r: no root files; no MIB files are read (numeric OIDs).
    process_ = std::make_unique<Child_Process>(std::vector<std::string>{
        "/usr/bin/env", "MIBS=", "MIBDIRS=" + dir.path(), "/usr/sbin/snmpd", "-f", "-Lo", "-C", "-r", "-c",
        dir.file("snmpd.conf"), "-p", dir.file("snmpd.pid"), "udp:127.0.0.1:" + std::to_string(port_)});
    // The startup banner shows snmpd is running before any request goes out.
    EXPECT_TRUE(process_->wait_for("NET-SNMP version")) << process_->output();
}

Snmpd_Process::~Snmpd_Process() { process_->stop(); }

// enter switches into central_dir, which is declared before it and so already built.
Network_Test::Network_Test() : enter(central_dir.path()) {
    copy_sample_into(central_dir);
    copy_sample_into(field_dir);
    // A serial line on /dev/null: Init opens no network line, use_port does that later.
    central_dir.write("NQuorvan.ini", "SERIAL\n/dev/null\n9600\n" + std::to_string(kTimeOut) + "\n\nCENTRAL\n\n");
    {
        // The buffer is static, so each test clears what the previous one collected.
        std::lock_guard lock(display_mutex);
        displayed.clear();
    }
    EXPECT_EQ(Init("", 0, nullptr, QV_ROLE_CENTRAL, nullptr, nullptr, 0), 0);
    // A writable buffer, large enough for the output name.
    char output_name[16] = "Mibi.out";
    EXPECT_EQ(CompileMIB("Mibi", output_name, "Errors.out", 0), 0);
}

// The engine shuts down first, then the field device process is stopped.
Network_Test::~Network_Test() {
    Shutdown();
    if (field) field->stop();
}

bool Network_Test::use_port(const std::string& port_text) {
    // The receiver thread starts whether or not the line opened.
    const bool opened = SetRunParams(9600, port_text.c_str(), kTimeOut) == 0;
    StartReceiverThread(collect_display, nullptr);
    return opened;
}

void Network_Test::start_field(const std::string& port_text, const std::vector<std::string>& options) {
    std::vector<std::string> argv{QUORVAN_CLI, "--workdir", field_dir.path(), "field", "--port", port_text};
    argv.insert(argv.end(), options.begin(), options.end());
    field = std::make_unique<Child_Process>(argv);
    ASSERT_TRUE(field->wait_for("Field device answering on " + port_text)) << field->output();
}

void Network_Test::inject(const std::string& list) {
    // wait_for looks only past this offset, so an earlier "Injecting:" line cannot satisfy it.
    const size_t offset = field->output_size();
    field->send_line("inject " + list + " 0");
    ASSERT_TRUE(field->wait_for("Injecting: " + list, offset)) << field->output();
}

int32_t Network_Test::send(const Request_Plan& plan) {
    quorvan::Request request;
    request.protocol(plan.stmp ? QV_PROTOCOL_STMP : QV_PROTOCOL_SNMP).community(plan.community).address(1).kind(plan.kind);
    for (const Binding& binding : plan.bindings) request.add(binding.name, binding.value, binding.type);
    // The returned id is negative when the request could not go out.
    return SendData(request.c_record(), collect_display, nullptr, 1);
}

Outcome Network_Test::outcome(int32_t id) {
    Outcome out;
    // A failed send yields result -1 and empty fields.
    if (id < 0) return out;
    Owned_Text message;
    out.result = GetError(id, message.out(), &out.status, &out.index);
    out.message = message.get() != nullptr ? message.get() : "";
    Owned_Text value;
    // value stays empty unless GetResponseValue returns 0.
    if (GetResponseValue(id, value.out()) == 0) out.value = value.str();
    // Cleared after reading so the next request starts with no error state.
    ClearErrorState(id);
    return out;
}
