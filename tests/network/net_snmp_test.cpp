// net-snmp as the independent peer over UDP: its tools against quorvan-cli's
// field device, and the central station against its agent snmpd.
#include <sys/socket.h>

#include <algorithm>

#include "quorvan.h"
#include "tests/network/network_fixture.h"
#include "tests/network/udp_capture.h"
#include "tests/support/process.h"

namespace {

// Scalars 1, 2 and 6 under demoScalars, the same identifiers scalar(1), scalar(2) and scalar(6)
// build; the get-next step relies on demoByte (2) being the instance right after demoInteger (1).
constexpr const char* kDemoInteger = ".1.3.6.1.4.1.1206.4.2.99.1.1.0";
constexpr const char* kDemoByte = ".1.3.6.1.4.1.1206.4.2.99.1.2.0";
constexpr const char* kDemoName = ".1.3.6.1.4.1.1206.4.2.99.1.6.0";

// A net-snmp tool run with numeric output and no MIB files.
Process_Result net_snmp(const std::string& tool, const std::string& peer, std::vector<std::string> arguments,
                        const std::string& community = "Orchid", const std::string& time_out = "2") {
    // MIBS cleared and MIBDIRS pointed at a missing directory so the tool loads no MIB files and,
    // with -On, prints every OID numerically; -r 0 means one try only, so a dropped request fails
    // after a single time-out of time_out seconds.
    std::vector<std::string> argv = {"/usr/bin/env", "MIBS=", "MIBDIRS=/nonexistent", tool, "-v1", "-c", community,
                                     "-On", "-t", time_out, "-r", "0", peer};
    // The extra arguments follow the peer: OIDs for the read tools, or OID, type letter, value
    // triples for snmpset.
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_process(argv);
}

// A scalar of the sample MIB by its number under demoScalars.
std::string scalar(int number) { return ".1.3.6.1.4.1.1206.4.2.99.1." + std::to_string(number) + ".0"; }

// Each test of this fixture gets its own field device on a fresh UDP loopback port, with the
// default community the tools send.
class Net_Snmp_Field : public Network_Test {
protected:
    void SetUp() override {
        peer = "udp:127.0.0.1:" + std::to_string(free_loopback_port(SOCK_DGRAM));
        start_field(peer);
        peer = peer.substr(4);  // net-snmp's own form: HOST:PORT
    }
    std::string peer;
};

// The steps depend on their order: the Get, Get-next and walk read back the 42 and "over udp" the
// first Set stored.
TEST_F(Net_Snmp_Field, SnmpgetSnmpsetAndSnmpwalkAreAnswered) {
    Process_Result set = net_snmp("snmpset", peer, {kDemoInteger, "i", "42", kDemoName, "s", "over udp"});
    EXPECT_EQ(set.exit_status, 0) << set.err;
    EXPECT_EQ(set.out, std::string(kDemoInteger) + " = INTEGER: 42\n" + kDemoName + " = STRING: \"over udp\"\n");

    Process_Result get = net_snmp("snmpget", peer, {kDemoInteger, kDemoName});
    EXPECT_EQ(get.exit_status, 0) << get.err;
    EXPECT_EQ(get.out, std::string(kDemoInteger) + " = INTEGER: 42\n" + kDemoName + " = STRING: \"over udp\"\n");

    // demoByte was never set in this test, so the next instance after demoInteger answers 0.
    Process_Result next = net_snmp("snmpgetnext", peer, {kDemoInteger});
    EXPECT_EQ(next.out, std::string(kDemoByte) + " = INTEGER: 0\n") << next.err;

    Process_Result walk = net_snmp("snmpwalk", peer, {".1.3.6.1.4.1.1206.4.2.99.1"});
    EXPECT_EQ(walk.exit_status, 0) << walk.err;
    // rfind with position 0 only matches at the start, so demoInteger must be the walk's first
    // line.
    EXPECT_EQ(walk.out.rfind(std::string(kDemoInteger) + " = INTEGER: 42\n", 0), 0u) << walk.out;
    EXPECT_NE(walk.out.find(std::string(kDemoName) + " = STRING: \"over udp\"\n"), std::string::npos) << walk.out;
}

TEST_F(Net_Snmp_Field, EveryScalarSyntaxIsReadAndWritten) {
    // Never set: every value still goes out as valid BER and as a value the
    // MIB allows (demoOctets is SIZE (4)).
    Process_Result get = net_snmp("snmpget", peer, {scalar(5), scalar(7), scalar(8), scalar(10), scalar(11)});
    // Scalar 8, a Counter32, is only read here; it is neither set nor read back below.
    EXPECT_EQ(get.exit_status, 0) << get.err;
    EXPECT_EQ(get.out, scalar(5) + " = Hex-STRING: 00 00 00 00 \n" + scalar(7) + " = OID: .0.0\n" + scalar(8) + " = Counter32: 0\n" +
                           scalar(10) + " = Timeticks: (0) 0:00:00.00\n" + scalar(11) + " = IpAddress: 0.0.0.0\n");

    // Every writable syntax, then read back.
    const std::vector<std::string> set_arguments = {
        scalar(1),  "i", "-5",          scalar(2),  "i", "255",       scalar(3),  "i", "-40",
        scalar(4),  "i", "3",           scalar(5),  "x", "01020304",  scalar(6),  "s", "hello there",
        scalar(7),  "o", ".1.3.6.1.4.1.1206", scalar(9), "u", "4000000000", scalar(10), "t", "360000",
        scalar(11), "a", "192.168.1.20", scalar(12), "i", "100",     scalar(13), "s", "short"};
    // snmpset echoes what the device stored in snmpget's format, so one string checks both; 360000
    // Timeticks are hundredths of a second, 3600 s, shown as 1:00:00.00, and 4000000000 fits a
    // Gauge32 though not a signed 32-bit INTEGER.
    const std::string expected = scalar(1) + " = INTEGER: -5\n" + scalar(2) + " = INTEGER: 255\n" + scalar(3) +
                                 " = INTEGER: -40\n" + scalar(4) + " = INTEGER: 3\n" + scalar(5) +
                                 " = Hex-STRING: 01 02 03 04 \n" + scalar(6) + " = STRING: \"hello there\"\n" +
                                 scalar(7) + " = OID: .1.3.6.1.4.1.1206\n" + scalar(9) + " = Gauge32: 4000000000\n" +
                                 scalar(10) + " = Timeticks: (360000) 1:00:00.00\n" + scalar(11) +
                                 " = IpAddress: 192.168.1.20\n" + scalar(12) + " = INTEGER: 100\n" + scalar(13) +
                                 " = STRING: \"short\"\n";
    // All twelve bindings go in one Set PDU.
    Process_Result set = net_snmp("snmpset", peer, set_arguments);
    EXPECT_EQ(set.exit_status, 0) << set.err;
    EXPECT_EQ(set.out, expected);
    // Same list as the Set, in the same order, so the output must match byte for byte.
    get = net_snmp("snmpget", peer, {scalar(1), scalar(2), scalar(3), scalar(4), scalar(5), scalar(6), scalar(7),
                                     scalar(9), scalar(10), scalar(11), scalar(12), scalar(13)});
    EXPECT_EQ(get.exit_status, 0) << get.err;
    EXPECT_EQ(get.out, expected);
}

TEST_F(Net_Snmp_Field, AWalkOfTheWholeMibEndsCleanly) {
    // Every instance once, in increasing order (net-snmp checks it), then
    // the noSuchName past the last one ends the walk.
    const Process_Result walk = net_snmp("snmpwalk", peer, {".1.3.6.1.4.1.1206"});
    EXPECT_EQ(walk.exit_status, 0) << walk.err;
    // An empty stderr also shows net-snmp found nothing out of order.
    EXPECT_EQ(walk.err, "");
    // The last instance of the second table, then the line snmpwalk prints when the device answers
    // noSuchName past it.
    const std::string last = ".1.3.6.1.4.1.1206.4.2.99.3.1.4.2.4 = Gauge32: 0\nEnd of MIB\n";
    // Guards the substr below, whose position would wrap around for a shorter output.
    ASSERT_GE(walk.out.size(), last.size());
    EXPECT_EQ(walk.out.substr(walk.out.size() - last.size()), last);
    // Never set: the lowest number the range allows (dynObjNumber is 1..13).
    EXPECT_EQ(walk.out.rfind(".1.3.6.1.4.1.1206.4.1.3.1.1.1.1.1 = INTEGER: 1\n", 0), 0u) << walk.out.substr(0, 200);
    // Instances of dynObjDef, the scalars, and the two tables.
    EXPECT_EQ(std::count(walk.out.begin(), walk.out.end(), '\n'), 13 * 16 * 5 + 13 + 8 * 4 + 2 * 4 * 4 + 1);

    // From an identifier the MIB does not have.
    const Process_Result next = net_snmp("snmpgetnext", peer, {".1.3.6.1.4.1.1206.4.2.99.1.99.1.0"});
    // Get-next accepts an identifier that is absent: .99.1.99 sorts after every demoScalars
    // instance, so the answer is the first instance under .99.2.
    EXPECT_EQ(next.out, ".1.3.6.1.4.1.1206.4.2.99.2.1.1.1 = INTEGER: 1\n") << next.err;
}

TEST_F(Net_Snmp_Field, RefusalsAreDecodedWithTheirIndex) {
    // Stores 7 first; most cases also set scalar(1) to 1 next to the bad binding, so a partly
    // applied Set would leave 1 there instead of 7.
    ASSERT_EQ(net_snmp("snmpset", peer, {scalar(1), "i", "7"}).exit_status, 0);
    const std::string dyn_obj_number = ".1.3.6.1.4.1.1206.4.1.3.1.1.1.1.1";
    // reason is the SNMPv1 error status net-snmp names; failed is the binding the error index
    // points at, so a wrong index would name another OID.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* reason;
        std::string failed;
    } cases[] = {
        {"range", {scalar(1), "i", "1", scalar(2), "i", "256"}, "badValue", scalar(2)},
        {"size", {scalar(1), "i", "1", scalar(5), "x", "010203"}, "badValue", scalar(5)},
        {"size of a convention", {scalar(1), "i", "1", scalar(13), "s", "seventeen octets!"}, "badValue", scalar(13)},
        {"enumeration", {scalar(1), "i", "1", scalar(4), "i", "9"}, "badValue", scalar(4)},
        {"range of a convention", {scalar(12), "i", "101"}, "badValue", scalar(12)},
        {"type", {scalar(1), "i", "1", scalar(2), "s", "x"}, "badValue", scalar(2)},
        {"read-only", {scalar(1), "i", "1", dyn_obj_number, "i", "3"}, "readOnly", dyn_obj_number},
        {"no such name", {scalar(1), "i", "1", scalar(99), "i", "3"}, "noSuchName", scalar(99)},
    };
    // Each case is its own Set request against the same device, none of them stored.
    for (const auto& c : cases) {
        const Process_Result set = net_snmp("snmpset", peer, c.arguments);
        // snmpset exits non-zero when the response carries an error status.
        EXPECT_NE(set.exit_status, 0) << c.what;
        // net-snmp prints the status as "Reason: (name)" on stderr.
        EXPECT_NE(set.err.find(std::string("Reason: (") + c.reason + ")"), std::string::npos) << c.what << set.err;
        EXPECT_NE(set.err.find("Failed object: " + c.failed + "\n"), std::string::npos) << c.what << set.err;
    }
    // Nothing of a refused Set was stored.
    EXPECT_EQ(net_snmp("snmpget", peer, {scalar(1)}).out, scalar(1) + " = INTEGER: 7\n");

    // A Get with one unknown OID is refused as a whole, the index naming the second binding.
    const Process_Result get = net_snmp("snmpget", peer, {scalar(1), scalar(99)});
    EXPECT_NE(get.err.find("Reason: (noSuchName)"), std::string::npos) << get.err;
    EXPECT_NE(get.err.find("Failed object: " + scalar(99) + "\n"), std::string::npos) << get.err;
}

// The field device here answers only the community "secret"; requests with any other are dropped
// without a reply.
class Net_Snmp_Field_With_Community : public Network_Test {
protected:
    void SetUp() override {
        peer = "udp:127.0.0.1:" + std::to_string(free_loopback_port(SOCK_DGRAM));
        // Options go after the port text on quorvan-cli's command line.
        start_field(peer, {"--community", "secret"});
        peer = peer.substr(4);
    }
    std::string peer;
};

TEST_F(Net_Snmp_Field_With_Community, AnotherCommunityIsDiscarded) {
    // A short 0.3 s time-out because no answer ever comes and there is no retry; the Set to 9 must
    // not be stored.
    const Process_Result other = net_snmp("snmpset", peer, {scalar(1), "i", "9"}, "Orchid", "0.3");
    EXPECT_NE(other.exit_status, 0);
    EXPECT_NE(other.err.find("Timeout"), std::string::npos) << other.err;
    // The only sign the device saw the request is this line in its output.
    EXPECT_TRUE(field->wait_for("the request is discarded and not answered")) << field->output();

    // Sent with the device's own community, so this Get is answered.
    const Process_Result own = net_snmp("snmpget", peer, {scalar(1)}, "secret");
    EXPECT_EQ(own.out, scalar(1) + " = INTEGER: 0\n") << own.err;  // the discarded Set stored nothing
}

TEST_F(Net_Snmp_Field, SeveralCentralSystemsPollOneDevice) {
    // Each tool run is its own socket: every answer goes back to its sender.
    std::vector<std::unique_ptr<Child_Process>> pollers;
    // Four snmpget processes are started without waiting for one another, each with its own socket
    // and source port, so their requests reach the one device socket close together.
    for (int i = 0; i < 4; ++i)
        pollers.push_back(std::make_unique<Child_Process>(std::vector<std::string>{
            "/usr/bin/env", "MIBS=", "MIBDIRS=/nonexistent", "snmpget", "-v1", "-c", "Orchid", "-On", "-t", "2",
            "-r", "0", peer, kDemoInteger}));
    for (const auto& poller : pollers) {
        // 0 because nothing set demoInteger in this test; each poller must see its own answer.
        EXPECT_TRUE(poller->wait_for(std::string(kDemoInteger) + " = INTEGER: 0")) << poller->output();
    }
}

// The engine in the test is the central station, talking straight to snmpd on its loopback port.
class Central_Against_Snmpd : public Network_Test {
protected:
    // use_port also starts the receiver thread; a line that fails to open stops the test here.
    void SetUp() override { ASSERT_TRUE(use_port(snmpd.endpoint())); }
    // Declared before snmpd so it exists when snmpd's constructor writes the configuration into
    // it, and outlives it.
    Temp_Dir snmpd_dir;
    Snmpd_Process snmpd{snmpd_dir};
};

TEST_F(Central_Against_Snmpd, GetGetNextAndSetAreAnswered) {
    // 7 is demoInteger's starting value in snmpd's configuration, while demoName's "snmpd here"
    // shows up in what the engine displayed.
    Outcome out = round_trip({Kind::get, {{"demoName.0", "", 0}, {"demoInteger.0", "", 0}}});
    EXPECT_EQ(out.result, 0) << out.message;
    EXPECT_EQ(out.value, "7");
    EXPECT_NE(central_display().find("snmpd here"), std::string::npos);

    out = round_trip({Kind::get_next, {{"demoInteger.0", "", 0}}});
    EXPECT_EQ(out.result, 0) << out.message;
    // Get-next answers with the next instance's OID, demoByte.0, which snmpd serves.
    EXPECT_EQ(out.value, "1.3.6.1.4.1.1206.4.2.99.1.2.0");

    out = round_trip({Kind::set, {{"demoInteger.0", "77", QV_TYPE_INTEGER}}});
    EXPECT_EQ(out.result, 0) << out.message;
    EXPECT_EQ(out.value, "77");

    // Checked with net-snmp's own snmpget against snmpd, after dropping "udp:" from the endpoint.
    const Process_Result check = net_snmp("snmpget", snmpd.endpoint().substr(4), {kDemoInteger});
    EXPECT_EQ(check.out, std::string(kDemoInteger) + " = INTEGER: 77\n") << check.err;
}

// snmpd's refusals reach GetError with their status and index, and every
// message the station wrote is one tshark reads without a fault.
class Central_Through_Relay : public Network_Test {
protected:
    // The central station talks to the relay, which passes datagrams on to snmpd's port and
    // records those it carries to the agent.
    void SetUp() override { ASSERT_TRUE(use_port(relay.endpoint())); }
    Temp_Dir snmpd_dir;
    Snmpd_Process snmpd{snmpd_dir};
    // Built from snmpd.port(), so it must be declared after snmpd.
    Udp_Relay relay{snmpd.port()};
};

TEST_F(Central_Through_Relay, TheErrorsSnmpdReturnsAreRecordedAndEveryMessageDecodes) {
    // status and index are the SNMPv1 error status and index snmpd returns: 2 is noSuchName
    // (demoMode is not in snmpd's configuration), 3 badValue (snmpd holds demoOctets as an
    // integer).
    const struct {
        const char* title;
        Request_Plan request;
        int32_t status, index;
    } cases[] = {
        {"an object snmpd does not have", {Kind::get, {{"demoMode.0", "", 0}}}, 2, 1},
        {"the second object unknown", {Kind::get, {{"demoInteger.0", "", 0}, {"demoMode.0", "", 0}}}, 2, 2},
        {"a value of the wrong type", {Kind::set, {{"demoOctets.0", "01 02 03 04", QV_TYPE_OCTET_STRING}}}, 3, 1},
        {"an answered Get", {Kind::get, {{"demoByte.0", "", 0}}}, 0, 0},
        {"an answered Set", {Kind::set, {{"demoName.0", "renamed", QV_TYPE_DISPLAY_TEXT}}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const Outcome out = round_trip(c.request);
        // The request itself completes, result 0 even when snmpd refused; the refusal is only in
        // status and index.
        EXPECT_EQ(out.result, 0) << out.message;
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.index, c.index);
    }
    const std::vector<Datagram> written = relay.carried_to_agent();
    // Exactly one datagram per case, so no request was sent twice.
    EXPECT_EQ(written.size(), std::size(cases));
    // Each recorded datagram is decoded by tshark, which must report no fault.
    expect_tshark_reads_cleanly(written, central_dir);
}

// quorvan-cli as a separate central station process; 9 is demoByte's starting value in snmpd.
TEST_F(Central_Against_Snmpd, QuorvanCliGetQueriesSnmpd) {
    const Process_Result get = run_process({QUORVAN_CLI, "--workdir", central_dir.path(), "--timeout", "2", "get",
                                            "--port", snmpd.endpoint(), "demoByte.0"});
    EXPECT_EQ(get.exit_status, 0) << get.out << get.err;
    EXPECT_NE(get.out.find("result: 0\nmessage: \nvalue: 9\n"), std::string::npos) << get.out;
}

// An answer whose value breaks the MIB is the device's fault, not a
// success: the value is kept as received, the flag says why, and
// quorvan-cli exits 1.
TEST_F(Central_Against_Snmpd, AValueTheMibDoesNotAllowFailsTheRequest) {
    // Each object is one snmpd serves with a value the demo MIB forbids.
    const struct {
        const char* object;
        const char* value;
    } cases[] = {
        {"demoTemperature.0", "300"},  // outside -40..85
        {"demoPercent.0", "150"},      // outside the convention's 0..100
        {"demoOctets.0", ""},          // an INTEGER for an OCTET STRING: not stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const Process_Result get = run_process({QUORVAN_CLI, "--workdir", central_dir.path(), "--timeout", "2",
                                                "get", "--port", snmpd.endpoint(), c.object});
        // quorvan-cli exits 1 even though snmpd answered without an error status.
        EXPECT_EQ(get.exit_status, 1) << get.out << get.err;
        // 262144 is 0x40000, the same flag the engine's own round trip returns below.
        EXPECT_NE(get.out.find("result: 262144\nmessage: Error: A value in the response is not one its object's MIB "
                               "allows (outside its range, enumeration or size, or of another type).\nvalue: " +
                               std::string(c.value) + "\n"),
                  std::string::npos)
            << get.out;
    }
    // demoByte's value is valid, yet one bad binding flags the whole request.
    const Outcome out = round_trip({Kind::get, {{"demoTemperature.0", "", 0}, {"demoByte.0", "", 0}}});
    EXPECT_EQ(out.result, 0x40000) << out.message;
    // Zeroed, so every text pointer starts null.
    Node_Info info{};
    // GetNodeInfo returns -1 on failure; otherwise it fills the text fields with the stored value
    // and the node's details.
    ASSERT_NE(GetNodeInfo("demoTemperature.0", &info), -1);
    EXPECT_STREQ(info.value, "300");  // kept as the device sent it
    // Every text field of Node_Info is released with std::free here.
    for (char* text : {info.syntax, info.access, info.status, info.further, info.oid, info.value, info.name})
        std::free(text);
}

}  // namespace
