// A published module against an independent compiler: RFC1213-MIB (MIB-II),
// unchanged, compiled with the project's RFC 1155/1212 prelude and loaded
// into a tree, object for object the same OIDs, syntaxes and access as
// libsmi's smidump finds in it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mibc/compile_fixture.h"
#include "tests/mibc/smidump_objects.h"
#include "tests/support/process.h"
#include "tests/support/sample.h"
#include "tree/iso_object.h"
#include "tree/iso_tree.h"
#include "tree/mosy_loader.h"
#include "tree/substitution_pass.h"

namespace {

TEST(Rfc1213, CompilesWithThePreludeAndLoads) {
    Compile_Fixture fixture;
    const Compiled compiled = fixture.compile({
        {"Mibi", "#include \"rfc-smi.mib\"\n#include \"RFC1213-MIB\"\n"},
        {"rfc-smi.mib", read_source_file("mibs/prelude/rfc-smi.mib")},
        {"RFC1213-MIB", read_source_file("tests/fixtures/mibs/RFC1213-MIB")},
    });
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    // RFC 1213 restates the ranges of four columns in their sequences: remarked on only with option W.
    EXPECT_EQ(compiled.errors, "Mibi parsed successfully\n");

    expect_tree_as_listed(fixture.dir.path(), compiled, [](const ISO_Tree& tree) {
        ASSERT_NE(tree.find_by_name("sysDescr"), nullptr);
        EXPECT_EQ(object_type_of(tree.find_by_name("sysDescr"))->syntax, "DisplayString (SIZE (0..255))");
    });
}

TEST(Rfc1213, EveryObjectAsSmidumpSeesIt) {
    Compile_Fixture fixture;
    const Compiled compiled = fixture.compile({
        {"Mibi", "#include \"rfc-smi.mib\"\n#include \"RFC1213-MIB\"\n"},
        {"rfc-smi.mib", read_source_file("mibs/prelude/rfc-smi.mib")},
        {"RFC1213-MIB", read_source_file("tests/fixtures/mibs/RFC1213-MIB")},
    });
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    const auto ours = compiled_objects(compiled.output);
    const auto theirs = smidump_objects(source_file("tests/fixtures/mibs"), source_file("tests/fixtures/mibs/RFC1213-MIB"), "RFC1213-MIB");
    ASSERT_GT(theirs.size(), 200u);
    size_t compared = 0;
    for (const auto& [name, smi] : theirs) {
        const auto found = ours.find(name);
        ASSERT_NE(found, ours.end()) << name;
        EXPECT_EQ(found->second.oid, smi.oid) << name;
        if (smi.kind == "node") {
            EXPECT_TRUE(found->second.syntax.empty()) << name;
            continue;
        }
        EXPECT_EQ(found->second.access, smi.access) << name;
        expect_same_syntax(name, found->second.syntax, smi);
        ++compared;
    }
    // Every object of the module, and nothing else beside the prelude's nodes.
    EXPECT_EQ(compared + 11, theirs.size());
    EXPECT_EQ(ours.size(), theirs.size() + 9);
}

}  // namespace
