// Modules found by name: the folders of the search path are looked through
// for a file named after the module (as it stands, or with .txt, .mib or
// .my), or else for a file whose DEFINITIONS line names it. A compile uses
// it to bring in, before the modules it was given, every module they import
// that it was not given, each before the modules that import it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mibc {

// What a MIB text says about modules, read without parsing it: the modules
// it defines, those it imports from, and the files it #includes.
struct Module_References {
    std::vector<std::string> defines;
    std::vector<std::string> imports;
    std::vector<std::string> includes;
};
Module_References scan_references(std::string_view text);

// The search path from QUORVAN_MIB_PATH (folders separated by ':').
std::vector<std::string> default_search_path();

// One module's text, ready for the scanner.
struct Module_Source {
    std::string file_name;  // where it was found, or the module's name for the compiler's own
    std::string text;
};

class Module_Path {
public:
    explicit Module_Path(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    // The file that holds the module, or none.
    std::optional<std::string> find(std::string_view module);

    // The folders, for a message: "A:B".
    std::string listing() const;
    bool empty() const { return folders_.empty(); }

private:
    void index_definitions();

    std::vector<std::string> folders_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::string> defined_in_;  // module -> first file defining it
};

// The modules a compile must bring in before its own: every module imported
// (directly or through another brought in) that is neither known nor among
// the given texts' definitions, in dependency order. SMI modules come from
// the compiler itself; a module not found is left for the import to report.
class Module_Loader {
public:
    explicit Module_Loader(Module_Path& path) : path_(path) {}

    // Modules the compile defines already or will define.
    void know(const Module_References& references);
    bool known(std::string_view module) const { return known_.count(std::string(module)) != 0; }

    // A file the input includes: the modules it defines are taken from it
    // when something imports them before the include is reached.
    void offer(const std::string& file_name, const std::string& text);
    // True when every module of the text was brought in already: an include
    // of it then has nothing left to read.
    bool supplied_all(const Module_References& references) const;

    // The sources that supply these imports and what they import in turn.
    std::vector<Module_Source> supply(const std::vector<std::string>& imports);

    // The text to read for a file: the compiler's own for a published SMI module.
    static std::string text_for(std::string text);

private:
    void visit(const std::string& module, std::vector<Module_Source>& order, std::set<std::string>& visiting);

    Module_Path& path_;
    std::set<std::string> known_;
    std::set<std::string> supplied_;
    std::map<std::string, std::string> offered_;  // module -> an included file that defines it
};

// Reads a regular file (never a device or a pipe).
bool read_mib_file(const std::string& name, std::string& text);

}  // namespace mibc
