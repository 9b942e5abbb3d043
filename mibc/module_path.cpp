/*
 * Finds MIB modules and reads what a text says about modules without parsing it. scan_references
 * is the shared tool: Module_Path uses the definitions it finds to index folders, and
 * Module_Loader uses its definitions, imports and includes to decide which modules to bring in and
 * in what order. The loader's known, offered and supplied sets persist across its calls, so the
 * know and offer calls must come before supply.
 */
#include "mibc/module_path.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "mibc/base_modules.h"

namespace mibc {

namespace {

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Extensions are tried in this order, starting with the bare name.
constexpr std::string_view kExtensions[] = {"", ".txt", ".mib", ".my"};

}  // namespace

bool read_mib_file(const std::string& name, std::string& text) {
    std::error_code error;
    // Rejects a missing file, or anything that is not a regular file, before opening it.
    if (!std::filesystem::is_regular_file(name, error)) return false;
    const auto size = std::filesystem::file_size(name, error);
    std::ifstream in(name, std::ios::binary);
    if (error || !in) return false;
    text.assign(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Keeps only the bytes actually read, in case the file shrinks between the size query and the
    // read.
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Words, with comments (to the end of the line) and quoted texts left out.
Module_References scan_references(std::string_view text) {
    Module_References found;
    std::string previous;     // the word before
    bool in_imports = false;  // between IMPORTS and ";"
    bool after_from = false;
    bool after_include = false;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A comment runs to the end of the line; a comment with no newline after it ends the scan.
        if (c == '-' && at + 1 < text.size() && text[at + 1] == '-') {
            at = text.find('\n', at);
            if (at == std::string_view::npos) break;
            continue;
        }
        // A quoted text is skipped whole, and an unclosed quote ends the scan. When it follows
        // #include, its contents are taken as a file name.
        if (c == '"') {
            const size_t end = text.find('"', at + 1);
            if (end == std::string_view::npos) break;
            if (after_include) found.includes.emplace_back(text.substr(at + 1, end - at - 1));
            after_include = false;
            at = end + 1;
            continue;
        }
        // after_include stays set from an #include until the next quoted text or directive.
        if (c == '#') {
            size_t end = at + 1;
            while (end < text.size() && is_name_char(text[end])) ++end;
            after_include = text.substr(at + 1, end - at - 1) == "include";
            at = end;
            continue;
        }
        // A ";" ends an IMPORTS list; the character itself is then skipped as a non-name
        // character.
        if (c == ';') in_imports = false;
        if (!is_name_char(c)) {
            ++at;
            continue;
        }
        size_t end = at;
        // A word stops at "--", so a comment directly after a name is not read into it.
        while (end < text.size() && is_name_char(text[end]) && !(text[end] == '-' && end + 1 < text.size() && text[end + 1] == '-'))
            ++end;
        std::string word(text.substr(at, end - at));
        at = end;
        // The word before DEFINITIONS names a module, as in "IF-MIB DEFINITIONS ::= BEGIN".
        if (word == "DEFINITIONS" && !previous.empty()) found.defines.push_back(previous);
        if (word == "IMPORTS") in_imports = true;
        if (word == "END") in_imports = false;
        // Within IMPORTS only the word right after FROM is kept: "a, b FROM X c FROM Y;" gives X
        // and Y.
        if (in_imports && after_from) found.imports.push_back(word);
        after_from = in_imports && word == "FROM";
        previous = std::move(word);
    }
    return found;
}

std::vector<std::string> default_search_path() {
    std::vector<std::string> folders;
    const char* value = std::getenv("QUORVAN_MIB_PATH");
    if (value == nullptr) return folders;
    std::string_view rest = value;
    // Empty pieces are skipped: "a::b:" gives a and b, and an unset variable gives no folder.
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

std::optional<std::string> Module_Path::find(std::string_view module) {
    // Folders are tried in order, each with every extension, and the first regular file found
    // wins.
    for (const auto& folder : folders_) {
        for (const auto extension : kExtensions) {
            const std::string candidate = (std::filesystem::path(folder) / (std::string(module) + std::string(extension))).string();
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) return candidate;
        }
    }
    // Definitions are looked at only when no file is named after the module; the folders are read
    // once, on the first such miss.
    if (!indexed_) index_definitions();
    const auto found = defined_in_.find(std::string(module));
    if (found == defined_in_.end()) return std::nullopt;
    return found->second;
}

void Module_Path::index_definitions() {
    // Set first, so a folder that cannot be read is not read again on later misses.
    indexed_ = true;
    for (const auto& folder : folders_) {
        std::error_code error;
        std::vector<std::string> files;
        // A folder that cannot be listed ends its loop through the error check.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            if (entry->is_regular_file(error)) files.push_back(entry->path().string());
        std::sort(files.begin(), files.end());  // the same file wins whatever the folder's order
        for (const auto& file : files) {
            std::string text;
            if (!read_mib_file(file, text)) continue;
            // emplace keeps the first file found, so a module defined in an earlier folder wins
            // over a later one.
            for (const auto& module : scan_references(text).defines) defined_in_.emplace(module, file);
        }
    }
}

std::string Module_Path::listing() const {
    std::string text;
    for (const auto& folder : folders_) {
        if (!text.empty()) text += ':';
        text += folder;
    }
    return text;
}

void Module_Loader::know(const Module_References& references) {
    for (const auto& module : references.defines) known_.insert(module);
}

void Module_Loader::offer(const std::string& file_name, const std::string& text) {
    for (const auto& module : scan_references(text).defines) offered_.emplace(module, file_name);
}

bool Module_Loader::supplied_all(const Module_References& references) const {
    // A text that defines no module is never counted as supplied.
    return !references.defines.empty() &&
           std::all_of(references.defines.begin(), references.defines.end(),
                       [&](const std::string& module) { return supplied_.count(module) != 0; });
}

std::vector<Module_Source> Module_Loader::supply(const std::vector<std::string>& imports) {
    std::vector<Module_Source> order;
    // Shared by all imports of one call, so each module is tried once and an import cycle ends.
    std::set<std::string> visiting;
    for (const auto& module : imports) visit(module, order, visiting);
    return order;
}

void Module_Loader::visit(const std::string& module, std::vector<Module_Source>& order, std::set<std::string>& visiting) {
    // Known modules are not brought in, and neither is a module met a second time in this call.
    if (known(module) || !visiting.insert(module).second) return;
    Module_Source source;
    // Sources in order of preference: an offered include, then the compiler's own text, then the
    // search path.
    if (const auto offered = offered_.find(module);
        offered != offered_.end() && read_mib_file(offered->second, source.text)) {
        // An included file that defines it, read before its place.
        source.file_name = offered->second;
        source.text = text_for(std::move(source.text));
    } else if (const auto own = base_module_text(module)) {
        source = {module, std::string(*own)};
    } else if (const auto file = path_.find(module); file && read_mib_file(*file, source.text)) {
        source.file_name = *file;
        source.text = text_for(std::move(source.text));
    } else {
        return;  // the import says so
    }
    const Module_References references = scan_references(source.text);
    // The module's imports are visited first, so each source lands after the sources it depends
    // on.
    for (const auto& imported : references.imports) visit(imported, order, visiting);
    know(references);
    known_.insert(module);
    supplied_.insert(references.defines.begin(), references.defines.end());
    // The imported name counts as supplied even when the file's definitions name another module.
    supplied_.insert(module);
    order.push_back(std::move(source));
}

std::string Module_Loader::text_for(std::string text) {
    const Module_References references = scan_references(text);
    // Only a text defining exactly one module, and that a published SMI one, may be replaced.
    if (references.defines.size() != 1 || !is_base_module(references.defines.front())) return text;
    // The published SMI modules define ASN.1 macros; the compiler's own text says the same.
    if (text.find("MACRO") == std::string::npos) return text;
    const auto own = base_module_text(references.defines.front());
    return own ? std::string(*own) : text;
}

}  // namespace mibc
