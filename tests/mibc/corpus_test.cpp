// Published SMIv2 modules, each found by name on the search path with every
// module it imports: each compiles without errors, all of them load into one
// tree, and every object agrees with libsmi's smidump (OID, base syntax with
// its size or range, access).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/mibc/compile_fixture.h"
#include "tests/mibc/smidump_objects.h"
#include "tests/support/sample.h"
#include "tree/iso_object.h"
#include "tree/iso_tree.h"
#include "tree/mosy_loader.h"
#include "tree/substitution_pass.h"

namespace {

// Modules that show the forms the compiler must read: conformance statements,
// AUGMENTS, BITS columns, OID values of several arcs ({ transmission 94 2 },
// { iso(1) std(0) ... }), { 0 0 }, instances named in SMIv2 ({ sysUpTime 0 }),
// RFC1213-MIB beside SNMPv2-MIB and IF-MIB (the same nodes twice).
const char* const kModules[] = {
    "SNMPv2-MIB",      "IF-MIB",          "IP-MIB",        "TCP-MIB",           "UDP-MIB",
    "HOST-RESOURCES-MIB", "ENTITY-MIB",   "DISMAN-EVENT-MIB", "ADSL-LINE-MIB", "IEEE8021-SECY-MIB",
    "EtherLike-MIB",   "SNMP-TARGET-MIB", "SNMP-NOTIFICATION-MIB", "DLSW-MIB", "P-BRIDGE-MIB",
    "ATM-MIB",         "RFC1213-MIB",
    // Rules these break, read as libsmi reads them (with a warning): a column twice in an INDEX
    // (RMON2-MIB, through it RFC 1271 with its SEQUENCE bounds), an INDEX on a table
    // (BEGEMOT-SNMPD-MIB), a node's second name (ISDN-MIB), a DEFVAL naming an OID not imported
    // (SNMPv2-PARTY-MIB under SNMPv2-M2M-MIB), a group at a table's OID (INT-SERV-GUARANTEED-MIB),
    // a DEFVAL on an index column (DSMON-MIB), Integer32 in a SEQUENCE for an enumerated column
    // (IEEE8023-LAG-MIB); ieee802dot1 at two OIDs (IEEE8021X-PAE-MIB, IEEE8021-CFM-V2-MIB).
    "RMON2-MIB",       "BEGEMOT-SNMPD-MIB", "ISDN-MIB",   "SNMPv2-M2M-MIB",    "INT-SERV-GUARANTEED-MIB",
    "DSMON-MIB",       "IEEE8023-LAG-MIB", "IEEE8021X-PAE-MIB", "IEEE8021-CFM-V2-MIB",
};

std::string corpus() { return source_file("tests/fixtures/mibs/ietf"); }

Compiled compile_by_name(Compile_Fixture& fixture, const std::vector<std::string>& modules) {
    fixture.compiler.set_search_path({corpus()});
    std::string mibi;
    for (const auto& module : modules) mibi += "#include \"" + module + "\"\n";
    return fixture.compile({{"Mibi", mibi}});
}

bool has_errors(const std::string& errors) { return errors.find("E: ") != std::string::npos; }

TEST(MibCorpus, EachModuleCompilesWithWhatItImports) {
    for (const char* module : kModules) {
        SCOPED_TRACE(module);
        Compile_Fixture fixture;
        const Compiled compiled = compile_by_name(fixture, {module});
        EXPECT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
        EXPECT_FALSE(has_errors(compiled.errors)) << compiled.errors;
    }
}

TEST(MibCorpus, AllTogetherLoadIntoOneTree) {
    Compile_Fixture fixture;
    const Compiled compiled = compile_by_name(fixture, {std::begin(kModules), std::end(kModules)});
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    expect_tree_as_listed(fixture.dir.path(), compiled);
}

void expect_as_smidump_sees_it(const Compiled& compiled, const std::string& module, const std::string& module_name) {
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    const auto ours = compiled_objects(compiled.output);
    const auto theirs = smidump_objects(corpus() + ":" + source_file("tests/fixtures/mibs"), module, module_name);
    ASSERT_FALSE(theirs.empty());
    for (const auto& [name, smi] : theirs) {
        if (smi.kind == "notification" || smi.kind == "group" || smi.kind == "compliance" ||
            smi.kind == "capabilities")
            continue;
        // A name another module of the tree has at another OID is MODULE::name.
        auto found = ours.find(module_name + "::" + name);
        if (found == ours.end()) found = ours.find(name);
        // smidump's <unknown>: an arc named inside an OID value.
        if (found == ours.end() && (smi.kind == "node" || smi.kind == "<unknown>")) {
            // A second name of a node (DLSW-MIB's null for zeroDotZero) is one node, under its first name.
            const bool same_oid = std::any_of(ours.begin(), ours.end(), [&](const auto& o) { return o.second.oid == smi.oid; });
            EXPECT_TRUE(same_oid) << name;
            continue;
        }
        ASSERT_NE(found, ours.end()) << name;
        EXPECT_EQ(found->second.oid, smi.oid) << name;
        if (smi.kind == "node" || smi.kind == "<unknown>") continue;
        EXPECT_EQ(found->second.access, smi.access) << name;
        expect_same_syntax(name, found->second.syntax, smi);
    }
}

TEST(MibCorpus, EveryObjectAsSmidumpSeesIt) {
    for (const char* module : kModules) {
        SCOPED_TRACE(module);
        Compile_Fixture fixture;
        // smidump finds a module by its file's name.
        const std::string file = std::string(module) == "BEGEMOT-SNMPD-MIB" ? corpus() + "/BEGEMOT-SNMPD.txt" : module;
        expect_as_smidump_sees_it(compile_by_name(fixture, {module}), file, module);
    }
}

// The station's own SMIv2 sample, in the shape NTCIP 8004 gives device MIBs.
TEST(MibCorpus, TheSmiv2SampleAsSmidumpSeesIt) {
    const std::string sample = source_file("mibs/QUORVAN-NTCIP-SAMPLE-MIB.mib");
    Compile_Fixture fixture;
    fixture.compiler.set_search_path({corpus()});
    const Compiled compiled = fixture.compile({{"Mibi", "#include \"" + sample + "\"\n"}});
    EXPECT_EQ(compiled.errors, "Mibi parsed successfully\n");
    expect_as_smidump_sees_it(compiled, sample, "QUORVAN-NTCIP-SAMPLE-MIB");
}

}  // namespace
