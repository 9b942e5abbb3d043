// net-snmp's snmpwalk of MIB-II (RFC1213-MIB) and IF-MIB, an SNMPv1 and an
// SMIv2 module, against quorvan-cli's field device: every instance comes in
// order, each value with the type its MIB gives it, and the Counter64
// columns, which SNMPv1 cannot carry, are passed over.
#include <sys/socket.h>

#include <sstream>

#include "tests/network/network_fixture.h"
#include "tests/support/process.h"
#include "tests/support/sample.h"

namespace {

using Oid_Numbers = std::vector<unsigned long>;

Oid_Numbers numbers_of(const std::string& dotted) {
    Oid_Numbers numbers;
    std::istringstream in(dotted);
    for (std::string piece; std::getline(in, piece, '.');)
        if (!piece.empty()) numbers.push_back(std::stoul(piece));
    return numbers;
}

class Mib2_Field : public Network_Test {
protected:
    void SetUp() override {
        // The field device compiles its Mibi; the modules are found by name beside it.
        for (const char* module : {"RFC1213-MIB", "IF-MIB", "IANAifType-MIB", "SNMPv2-MIB", "SNMPv2-SMI", "SNMPv2-TC", "SNMPv2-CONF"})
            field_dir.write(std::string(module) + ".txt",
                            read_source_file(std::string("tests/fixtures/mibs/ietf/") + module + ".txt"));
        field_dir.write("Mibi", "#include \"RFC1213-MIB\"\n#include \"IF-MIB\"\n");
        const std::string port = "udp:127.0.0.1:" + std::to_string(free_loopback_port(SOCK_DGRAM));
        start_field(port);
        peer = port.substr(4);
    }
    std::string peer;
};

// "OID = TYPE: value" lines, by OID.
struct Walked {
    Oid_Numbers oid;
    std::string type;  // empty for a string shown without one
};

std::vector<Walked> walked_lines(const std::string& out) {
    std::vector<Walked> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find(" = ");
        EXPECT_NE(equals, std::string::npos) << line;
        if (equals == std::string::npos) continue;
        const Oid_Numbers oid = numbers_of(line.substr(0, equals));
        const std::string rest = line.substr(equals + 3);
        const size_t colon = rest.find(": ");
        lines.push_back({oid, colon == std::string::npos ? "" : rest.substr(0, colon)});
    }
    return lines;
}

TEST_F(Mib2_Field, SnmpwalkOfMib2AndIfMib) {
    const Process_Result walk = run_process({"/usr/bin/env", "MIBS=", "MIBDIRS=/nonexistent", "snmpwalk", "-v1", "-c",
                                             "Orchid", "-On", "-t", "2", "-r", "0", peer, ".1.3.6.1.2.1"});
    ASSERT_EQ(walk.exit_status, 0) << walk.err << field->output();
    const auto lines = walked_lines(walk.out);
    ASSERT_GT(lines.size(), 150u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i - 1].oid, lines[i].oid) << "line " << i;
    const auto type_of = [&](const std::string& dotted) -> std::string {
        const Oid_Numbers oid = numbers_of(dotted);
        for (const auto& line : lines)
            if (line.oid == oid) return line.type;
        return "(absent)";
    };
    EXPECT_EQ(type_of("1.3.6.1.2.1.1.3.0"), "Timeticks");           // sysUpTime
    EXPECT_EQ(type_of("1.3.6.1.2.1.1.2.0"), "OID");                 // sysObjectID
    EXPECT_EQ(type_of("1.3.6.1.2.1.2.2.1.5.1"), "Gauge32");         // ifSpeed
    EXPECT_EQ(type_of("1.3.6.1.2.1.2.2.1.10.1"), "Counter32");      // ifInOctets
    EXPECT_EQ(type_of("1.3.6.1.2.1.3.1.1.3.1.1"), "IpAddress");     // atNetAddress, a NetworkAddress
    EXPECT_EQ(type_of("1.3.6.1.2.1.31.1.1.1.2.1"), "Counter32");    // ifInMulticastPkts
    EXPECT_EQ(type_of("1.3.6.1.2.1.31.1.1.1.15.1"), "Gauge32");     // ifHighSpeed
    EXPECT_EQ(type_of("1.3.6.1.2.1.31.1.1.1.6.1"), "(absent)");     // ifHCInOctets, a Counter64
    EXPECT_EQ(type_of("1.3.6.1.2.1.31.1.5.0"), "Timeticks");        // ifStackLastChange
}

}  // namespace
