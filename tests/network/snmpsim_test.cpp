// snmpsim as a second SNMP agent, beside net-snmp's snmpd: the central
// station reads values that break the demo MIB from it, and each is flagged
// as the device's fault with the value kept as received.
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "tests/network/network_fixture.h"

namespace {

// The agent's records: the file's name is the community it answers.
constexpr const char* kRecords =
    "1.3.6.1.4.1.1206.4.2.99.1.2.0|2|300\n"                // demoByte is 0..255
    "1.3.6.1.4.1.1206.4.2.99.1.3.0|2|-5\n"                 // demoTemperature -40..85: allowed
    "1.3.6.1.4.1.1206.4.2.99.1.4.0|2|9\n"                  // demoMode is off(1), on(2), flashing(3)
    "1.3.6.1.4.1.1206.4.2.99.1.5.0|4x|0102030405060708\n"  // demoOctets is SIZE (4)
    "1.3.6.1.4.1.1206.4.2.99.1.6.0|4|fine\n";              // demoName: allowed

class Central_Against_Snmpsim : public Network_Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(agent_dir.file("data"));
        fs::create_directories(agent_dir.file("cache"));
        agent_dir.write("data/Orchid.snmprec", kRecords);
        // Run as root, snmpsim gives up its privileges to nobody, who must
        // still read the records and write the cache.
        fs::permissions(agent_dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(agent_dir.file("data"), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        fs::permissions(agent_dir.file("data/Orchid.snmprec"), fs::perms::others_read, fs::perm_options::add);
        fs::permissions(agent_dir.file("cache"), fs::perms::all, fs::perm_options::add);
        const std::string endpoint = "127.0.0.1:" + std::to_string(free_loopback_port(SOCK_DGRAM));
        std::vector<std::string> argv = {"/usr/bin/snmpsimd", "--data-dir=" + agent_dir.file("data"),
                                         "--cache-dir=" + agent_dir.file("cache"),
                                         "--agent-udpv4-endpoint=" + endpoint};
        if (::getuid() == 0) argv.insert(argv.end(), {"--process-user=nobody", "--process-group=nogroup"});
        agent = std::make_unique<Child_Process>(argv);
        ASSERT_TRUE(agent->wait_for("Listening at UDP/IPv4 endpoint " + endpoint)) << agent->output();
        ASSERT_TRUE(use_port("udp:" + endpoint));
    }
    void TearDown() override {
        if (agent) agent->stop();
    }
    Temp_Dir agent_dir;
    std::unique_ptr<Child_Process> agent;
};

TEST_F(Central_Against_Snmpsim, ValuesThatBreakTheMibAreTheAgentsFault) {
    const struct {
        const char* object;
        int32_t result;
        const char* value;
    } cases[] = {
        {"demoByte.0", 0x40000, "300"},
        {"demoMode.0", 0x40000, "9"},
        {"demoOctets.0", 0x40000, "01 02 03 04 05 06 07 08"},
        {"demoTemperature.0", 0, "-5"},
        {"demoName.0", 0, "fine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const Outcome out = round_trip({Kind::get, {{c.object, "", 0}}});
        EXPECT_EQ(out.result, c.result) << out.message;
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.value, c.value);
    }
}

}  // namespace
