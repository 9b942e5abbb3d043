// pysnmp as a second SNMP manager over UDP, beside net-snmp: its own codec
// builds and reads every message (request ids near the limits, 26 bindings,
// a message of about 1,400 octets, error indexes, SNMPv2c messages that a v1
// device must discard), straight to the field device and through
// quorvan-gateway to the field device on a serial line.
#include <sys/socket.h>

#include "cli/null_modem.h"
#include "tests/network/network_fixture.h"
#include "tests/support/process.h"

namespace {

Process_Result pysnmp_manager(const std::string& host, uint16_t port) {
    // Debian's interpreter, where python3-pysnmp4 installs.
    return run_process({"/usr/bin/python3", PYSNMP_MANAGER, host, std::to_string(port)});
}

// The same answers wherever the device is reached.
constexpr const char* kExpected =
    "get id 0: id 0 status 0 index 0 bindings 1\n"
    "get id 1: id 1 status 0 index 0 bindings 1\n"
    "get id 2147483647: id 2147483647 status 0 index 0 bindings 1\n"
    "get id -1: id -1 status 0 index 0 bindings 1\n"
    "get id -2147483648: id -2147483648 status 0 index 0 bindings 1\n"
    "get id 2147483648: no answer\n"
    "get of 26: id 26 status 0 index 0 bindings 26\n"
    "set of 1300 octets: id 1400 status 0 index 0 bindings 26\n"
    "set answer octets: over 1300\n"
    "set outside the range: id 77 status 3 index 2 bindings 2\n"
    "get without bindings: id 78 status 0 index 0 bindings 0\n"
    "v2c get: no answer\n"
    "v2c getnext: no answer\n"
    "v2c set: no answer\n"
    "v2c getbulk: no answer\n";

TEST_F(Network_Test, PysnmpIsAnsweredByTheFieldDeviceOverUdp) {
    const uint16_t port = free_loopback_port(SOCK_DGRAM);
    start_field("udp:127.0.0.1:" + std::to_string(port));
    const Process_Result run = pysnmp_manager("127.0.0.1", port);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, kExpected) << run.err;
    EXPECT_TRUE(field->wait_for("Request discarded, not answered: an SNMPv2c message")) << field->output();
    EXPECT_TRUE(field->wait_for("Request discarded, not answered: the request id is not a 32-bit INTEGER"));
}

TEST_F(Network_Test, PysnmpReachesTheFieldDeviceThroughTheGateway) {
    Null_Modem cable;
    start_field(cable.first());
    const uint16_t port = free_loopback_port(SOCK_DGRAM);
    const std::string at = "127.0.0.1:" + std::to_string(port);
    Child_Process gateway({QUORVAN_GATEWAY, "field", "--udp", at, "--line", cable.second(), "--drop", "1"});
    ASSERT_TRUE(gateway.wait_for("Gateway carrying SNMP between udp:" + at)) << gateway.output();
    const Process_Result run = pysnmp_manager("127.0.0.1", port);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, kExpected) << run.err << gateway.output();
    gateway.stop();
}

}  // namespace
