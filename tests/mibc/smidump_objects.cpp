/*
 * Turns two views of one module into maps keyed by object name, so tests can compare them name by
 * name. compiled_objects reads the OID tree section of the compiler's output, and smidump_objects
 * runs libsmi's smidump twice: once for each object's kind and OID, once in mosy form for its
 * syntax, access and ranges. expect_same_syntax maps one compiled syntax text onto smidump's type
 * names and range form. expect_tree_as_listed runs in the compile's directory and feeds the output
 * through two substitution passes into the loader, then checks the tree against compiled_objects.
 * words_of does the whitespace splitting for all of them.
 */
#include "tests/mibc/smidump_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tree/mosy_loader.h"
#include "tree/substitution_pass.h"

// Splits on any run of whitespace, so an empty or blank line gives an empty vector.
std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The OID tree section of the compiler's output, by name.
std::map<std::string, Object_Line> compiled_objects(const std::string& output) {
    std::map<std::string, Object_Line> objects;
    std::istringstream in(output);
    std::string line;
    // Skips everything up to the "OID tree" header; with no header the loop reaches the end, the
    // next loop reads nothing and the map is empty.
    while (std::getline(in, line) && line != "OID tree") {
    }
    while (std::getline(in, line) && line != "**end of oid tree**") {
        const auto words = words_of(line);
        // Lines with four or five words are nodes, as in "1.3.6.1.2.10.15 fddi transmission Node":
        // the OID is word 0, the name word 1, and syntax and access stay empty.
        if (words.size() < 4) continue;
        Object_Line object{words[0], "", ""};
        // With six or more words, the syntax is words 3 up to the third from last, the access is
        // the second from last, and the last word is dropped; a six-word line thus has a one-word
        // syntax.
        if (words.size() >= 6) {
            // Rejoins with single spaces, so "DisplayString (SIZE (0..255))" comes back whole but
            // any wider spacing collapses.
            for (size_t i = 3; i + 2 < words.size(); ++i) object.syntax += (i > 3 ? " " : "") + words[i];
            object.access = words[words.size() - 2];
        }
        // Keyed by name, so a later line with the same name replaces the earlier one.
        objects[words[1]] = object;
    }
    return objects;
}

std::map<std::string, Smi_Object> smidump_objects(const std::string& module_dir, const std::string& module,
                                                  const std::string& module_name) {
    std::map<std::string, Smi_Object> objects;
    const auto identifiers =
        run_process({"/usr/bin/env", "SMIPATH=" + module_dir, "smidump", "-k", "-f", "identifiers", module});
    // EXPECT rather than ASSERT, because the function returns a value: the failure is recorded and
    // whatever output there is still gets parsed.
    EXPECT_EQ(identifiers.exit_status, 0) << identifiers.err;
    std::istringstream ids(identifiers.out);
    for (std::string line; std::getline(ids, line);) {
        const auto words = words_of(line);
        // Keeps only four-word lines of this module (module, name, kind, OID), so objects of
        // imported modules are dropped.
        if (words.size() == 4 && words[0] == module_name) objects[words[1]] = Smi_Object{words[2], words[3], "", "", ""};
    }
    const auto mosy = run_process({"/usr/bin/env", "SMIPATH=" + module_dir, "smidump", "-k", "-f", "mosy", module});
    EXPECT_EQ(mosy.exit_status, 0) << mosy.err;
    std::istringstream lines(mosy.out);
    for (std::string line; std::getline(lines, line);) {
        const auto words = words_of(line);
        // A five-word mosy line that is not a comment gives syntax (word 2) and access (word 3);
        // names absent from the identifiers pass are ignored, so this pass never adds objects.
        if (words.size() == 5 && words[0] != "--" && objects.count(words[0]) != 0) {
            objects[words[0]].syntax = words[2];
            objects[words[0]].access = words[3];
        } else if (words.size() == 4 && words[0] == "%er" && objects.count(words[1]) != 0) {
            // One line per alternative of a size or range: the span from the least to the most.
            auto& range = objects[words[1]].range;
            // Example: "%er x 1 1" sets "1..1"; a later "%er x 4 9" gives low min(1,4)=1 and high
            // max(1,9)=9, so "1..9".
            if (range.empty()) {
                range = words[2] + ".." + words[3];
            } else {
                const auto dots = range.find("..");
                const long long low = std::min(std::stoll(range.substr(0, dots)), std::stoll(words[2]));
                const long long high = std::max(std::stoll(range.substr(dots + 2)), std::stoll(words[3]));
                range = std::to_string(low) + ".." + std::to_string(high);
            }
        }
    }
    return objects;
}

void expect_tree_as_listed(const std::string& dir, const Compiled& compiled,
                           const std::function<void(const ISO_Tree&)>& more) {
    // The passes and the loader below use bare file names, which must resolve inside the compile's
    // directory.
    Working_Directory here(dir);
    const auto quiet = [](const std::string&) {};
    // The chain is out to Mibint.out to Mibsub.out; each pass must return 0, and quiet drops its
    // messages. A failed ASSERT returns early and skips more.
    ASSERT_EQ(substitution_pass("out", "Mibint.out", quiet), 0);
    ASSERT_EQ(substitution_pass("Mibint.out", "Mibsub.out", quiet), 0);
    ISO_Tree tree;
    load_mosy_file(tree, "Mibsub.out");
    const auto objects = compiled_objects(compiled.output);
    // Equal counts, together with every listed name being found at its OID, show the loader made
    // exactly the listed nodes.
    EXPECT_EQ(tree.node_count(), objects.size());
    for (const auto& [name, object] : objects) {
        const ISO_Object* node = tree.find_by_name(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(ISO_Tree::dotted_oid(node), object.oid) << name;
    }
    // more defaults to empty and is called only when set.
    if (more) more(tree);
}

// The compiler's syntax text in smidump's words, with its size or range.
void expect_same_syntax(const std::string& name, const std::string& ours, const Smi_Object& theirs) {
    SCOPED_TRACE(name + ": " + ours);
    // Example "INTEGER (1..9)": type "INTEGER", range "1..9"; "DisplayString (SIZE (0..255))":
    // type "DisplayString", range "0..255".
    const auto open = ours.find(" (");
    std::string type = ours.substr(0, open);
    // Table and Row texts keep only their first word; rfind with position 0 tests for a prefix.
    if (type.rfind("Table ", 0) == 0 || type.rfind("Row ", 0) == 0) type = type.substr(0, type.find(' '));
    std::string range;
    if (open != std::string::npos) {
        const auto first = ours.find_first_of("-0123456789", open);
        range = ours.substr(first, ours.find(')', first) - first);
        if (range.find("..") == std::string::npos) range += ".." + range;  // SIZE (n)
    }
    // The compiler's names for types that smidump names otherwise; any other type is compared as
    // written.
    static const std::map<std::string, std::string> kSmiName = {
        {"INTEGER", "Integer32"}, {"Enum", "INTEGER"}, {"Table", "Aggregate"}, {"Row", "Aggregate"}, {"BITS", "Bits"},
    };
    const auto renamed = kSmiName.find(type);
    EXPECT_EQ(renamed == kSmiName.end() ? type : renamed->second, theirs.syntax);
    // smidump's mosy form gives no range for Gauge32 and Unsigned32.
    const bool unranged = theirs.range.empty() && (type == "Gauge32" || type == "Unsigned32");
    // Tables and rows are never range-checked; Gauge32 and Unsigned32 are skipped only when
    // smidump gave them no range.
    if (type != "Table" && type != "Row" && !unranged) {
        EXPECT_EQ(range, theirs.range);
    }
}

