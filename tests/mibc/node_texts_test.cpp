// What a MIB says of a node for its readers (DESCRIPTION, UNITS, the
// DISPLAY-HINT of its convention, enumeration and BITS names) goes through
// the compiler's output and the substitution passes into the loaded tree
// unchanged, whatever characters and length the text has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mibc/compile_fixture.h"
#include "tests/mibc/smidump_objects.h"
#include "tree/iso_object.h"
#include "tree/iso_tree.h"

namespace {

// A description longer than one piece of the output, with the characters the
// output and the substitution passes treat specially.
const std::string kLongDescription =
    "Brightness + 1, in\n        steps of   2 \\ TruthValue " + std::string(300, 'x') + " end";

// One module: a MODULE-IDENTITY, a textual convention with a DISPLAY-HINT, one with BITS, and four
// objects at { t 1 } to { t 4 }. tLevel's DESCRIPTION is kLongDescription spliced in unescaped,
// and tMode's is empty.
std::string module() {
    return "T-MIB DEFINITIONS ::= BEGIN\n"
           "IMPORTS MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises FROM SNMPv2-SMI\n"
           "        TEXTUAL-CONVENTION, TruthValue FROM SNMPv2-TC;\n"
           "t MODULE-IDENTITY LAST-UPDATED \"202601010000Z\" ORGANIZATION \"o\" CONTACT-INFO \"c\"\n"
           "  DESCRIPTION \"The module.\" REVISION \"202601010000Z\" DESCRIPTION \"First.\" ::= { enterprises 9 }\n"
           "Level ::= TEXTUAL-CONVENTION DISPLAY-HINT \"d-1\" STATUS current DESCRIPTION \"A level.\"\n"
           "  SYNTAX Integer32 (0..100)\n"
           "Lamps ::= TEXTUAL-CONVENTION STATUS current DESCRIPTION \"Lamps.\"\n"
           "  SYNTAX BITS { red(0), green(1) }\n"
           "tLevel OBJECT-TYPE SYNTAX Level UNITS \"tenths of a percent\" MAX-ACCESS read-write STATUS current\n"
           "  DESCRIPTION \"" + kLongDescription + "\" ::= { t 1 }\n"
           "tLamps OBJECT-TYPE SYNTAX Lamps MAX-ACCESS read-only STATUS current\n"
           "  DESCRIPTION \"Which lamps are on.\" ::= { t 2 }\n"
           "tOn OBJECT-TYPE SYNTAX TruthValue MAX-ACCESS read-only STATUS current\n"
           "  DESCRIPTION \"On.\" ::= { t 3 }\n"
           "tMode OBJECT-TYPE SYNTAX INTEGER { off(0), on(1) } MAX-ACCESS read-only STATUS current\n"
           "  DESCRIPTION \"\" ::= { t 4 }\n"
           "END\n";
}

// What one named node should carry once loaded; an empty string or list means the node carries
// nothing of that kind.
struct Expected_Texts {
    const char* node;
    std::string description;
    std::string units;
    std::string display_hint;
    std::vector<std::string> names;  // "label(value)"
};

TEST(MibNodeTexts, EachNodeKeepsWhatItsMibSays) {
    // tOn expects true(1) and false(2) from TruthValue, imported from SNMPv2-TC, so a convention's
    // enumeration must reach the object that uses it; tLamps expects its BITS names in the same
    // list.
    const Expected_Texts kCases[] = {
        {"t", "The module.", "", "", {}},
        {"tLevel", kLongDescription, "tenths of a percent", "d-1", {}},
        {"tLamps", "Which lamps are on.", "", "", {"red(0)", "green(1)"}},
        {"tOn", "On.", "", "", {"true(1)", "false(2)"}},
        {"tMode", "", "", "", {"off(0)", "on(1)"}},
    };
    Compile_Fixture fixture;
    // Only Mibi is compiled, and it reaches t.mib through its include.
    const Compiled compiled = fixture.compile({{"Mibi", "#include \"t.mib\"\n"}, {"t.mib", module()}});
    ASSERT_EQ(compiled.result, mibc::Compile_Result::success) << compiled.errors;
    expect_tree_as_listed(fixture.dir.path(), compiled, [&](const ISO_Tree& tree) {
        for (const auto& expected : kCases) {
            SCOPED_TRACE(expected.node);
            const ISO_Object* node = tree.find_by_name(expected.node);
            ASSERT_NE(node, nullptr);
            // A node without texts is compared against a default Node_Texts, so it must match
            // empty expectations instead of being dereferenced.
            const Node_Texts none;
            const Node_Texts& texts = node->texts ? *node->texts : none;
            EXPECT_EQ(texts.description, expected.description);
            EXPECT_EQ(texts.units, expected.units);
            EXPECT_EQ(texts.display_hint, expected.display_hint);
            std::vector<std::string> names;
            // Only leaves carry an enumeration, so a node such as t yields an empty list.
            if (node->is(kind::kLeaf))
                for (const Enum_Entry& entry : static_cast<const ISO_Leaf*>(node)->enumeration)
                    names.push_back(entry.label + '(' + std::to_string(entry.value) + ')');
            EXPECT_EQ(names, expected.names);
        }
    });
}

}  // namespace
