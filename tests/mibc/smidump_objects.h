// The objects of a compiled module, as the compiler's output lists them and
// as libsmi's smidump sees them in the module's source, for comparing the two.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/mibc/compile_fixture.h"
#include "tree/iso_tree.h"

struct Object_Line {
    std::string oid;
    std::string syntax;  // as the compiler writes it
    std::string access;
};

// What smidump says of one object.
struct Smi_Object {
    std::string kind;  // node, scalar, table, row, column
    std::string oid;
    std::string syntax;
    std::string access;
    std::string range;  // "low..high" from a size or range
};

std::vector<std::string> words_of(const std::string& line);

// The OID tree section of the compiler's output, by name.
std::map<std::string, Object_Line> compiled_objects(const std::string& output);

// Loads the compiler's output as CompileMIB does (two substitution passes,
// then the loader) and checks that the tree holds every node the output
// lists, at its OID; then hands the tree to more checks.
void expect_tree_as_listed(const std::string& dir, const Compiled& compiled,
                           const std::function<void(const ISO_Tree&)>& more = {});

// smidump's reading of one module (a file, or a name found in module_dir).
std::map<std::string, Smi_Object> smidump_objects(const std::string& module_dir, const std::string& module,
                                                  const std::string& module_name);

// The compiler's syntax text in smidump's words, with its size or range.
void expect_same_syntax(const std::string& name, const std::string& ours, const Smi_Object& theirs);
