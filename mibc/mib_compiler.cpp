/*
 * Runs one compile under the compiler's lock. It reads the input whole, then scans the input and
 * the files it includes for the modules they define and import. The loader places the sources of
 * the imported modules ahead of the input in the scanner. The parser fills the context's model,
 * and only when that ends without errors does the Mosy writer fill a side file, which is then
 * renamed onto the output. Running out of memory during the parse or the write is caught and
 * reported with a count of each kind of record the model held.
 */
#include "mibc/mib_compiler.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "mibc/compile_context.h"
#include "mibc/diagnostics.h"
#include "mibc/grammar.h"
#include "mibc/messages.h"
#include "mibc/module_path.h"
#include "mibc/mosy_writer.h"
#include "mibc/scanner.h"
#include "mibc/string_space.h"

namespace mibc {

namespace {

// Picks the plural ending for the summary: a count of 1 gives "", and any other count, 0 included,
// gives "s".
const char* plural(uint32_t count) { return count == 1 ? "" : "s"; }

// What the compiler held when its memory ran out: per kind of record, the
// count, the size of one and the bytes they take.
void write_statistics(Diagnostics& diagnostics, const String_Space& space, const Mib_Model& model) {
    // One counter per Item_Kind, indexed by the enumerator's value; the nine slots match the nine
    // kinds.
    unsigned items[9] = {};
    unsigned tables = 0, rows = 0, leaves = 0, others = 0, index_items = 0, members = 0, variables = 0;
    unsigned enterprises = 0, aliases = 0, enum_items = 0;
    // Distinct pairs of importing module and source module, so many items imported from one module
    // count once.
    std::set<std::pair<int, std::string_view>> module_refs;
    for (const Item& item : model.items) {
        ++items[static_cast<int>(item.kind)];
        index_items += static_cast<unsigned>(item.index.size());
        members += static_cast<unsigned>(item.members.size());
        variables += static_cast<unsigned>(item.variables.size());
        if (item.kind == Item_Kind::trap && !item.enterprise.empty()) ++enterprises;
        if (item.kind == Item_Kind::imported) module_refs.emplace(item.module, item.from_module);
        // OID items stop here. Of the rest, objects split into table, row and leaf by their
        // syntax, and every other kind counts as other.
        if (item.kind == Item_Kind::oid_item) continue;
        if (item.kind != Item_Kind::object)
            ++others;
        else if (item.syntax.kind == Syntax_Kind::sequence_of)
            ++tables;
        else if (item.syntax.kind == Syntax_Kind::sequence)
            ++rows;
        else
            ++leaves;
    }
    for (const Module& module : model.modules) aliases += static_cast<unsigned>(module.aliases.size());
    for (const auto& enumeration : model.enumerations) enum_items += static_cast<unsigned>(enumeration.size());
    const auto count = [](Item_Kind kind, const unsigned* of) { return of[static_cast<int>(kind)]; };
    unsigned long total = 0;
    // Prints one line "label: count size(bytes)" and adds its bytes to the total; for example, 3
    // records of 200 bytes print "...: 3 200(600)" and add 600 to the total.
    const auto records = [&](const char* label, unsigned number, size_t size) {
        total += static_cast<unsigned long>(number) * size;
        diagnostics.plain(format("%s: %u %u(%lu)\n", label, number, static_cast<unsigned>(size),
                                 static_cast<unsigned long>(number) * size));
    };
    diagnostics.plain("Statistics:\n");
    diagnostics.plain(format("String Space: %lu\n", static_cast<unsigned long>(space.bytes_used())));
    records("Strings", static_cast<unsigned>(space.blocks()), kStringBlockSize);
    records("Modules", static_cast<unsigned>(model.modules.size()), sizeof(Module));
    records("Mod Refs", static_cast<unsigned>(module_refs.size()), sizeof(std::pair<int, std::string_view>));
    records("Imported items", count(Item_Kind::imported, items), sizeof(Item));
    records("Imports", static_cast<unsigned>(module_refs.size()), sizeof(std::string_view));
    records("Aliases", aliases, sizeof(std::string_view));
    records("SMI items", count(Item_Kind::smi, items), sizeof(Item));
    // Objects are registered in the tree as well, so both kinds are summed here.
    records("OID items", count(Item_Kind::oid_item, items) + count(Item_Kind::object, items), sizeof(Item));
    diagnostics.plain(format("RegPt/group: %u\n", count(Item_Kind::oid_item, items)));
    diagnostics.plain(format("Table: %u\n", tables));
    diagnostics.plain(format("Row: %u\n", rows));
    diagnostics.plain(format("Leaf: %u\n", leaves));
    diagnostics.plain(format("Other: %u\n", others));
    records("Enum items", enum_items, sizeof(Enum_Item));
    records("Index items", index_items, sizeof(Index_Item));
    records("Sequences", count(Item_Kind::sequence, items), sizeof(Item));
    records("Sequence members", members, sizeof(Member));
    records("Text conv", count(Item_Kind::convention, items), sizeof(Item));
    records("Traps", count(Item_Kind::trap, items), sizeof(Item));
    records("Trap vars", variables, sizeof(std::string_view));
    records("Trap ents", enterprises, sizeof(std::string_view));
    diagnostics.plain(format("Dynamic memory used: %lu\n", total));
}

}  // namespace

// Replaces the folders for later compiles. Once set, even an empty list is used as given and the
// environment variable is no longer read.
void Mib_Compiler::set_search_path(std::vector<std::string> folders) {
    std::lock_guard hold(mutex_);
    search_path_ = std::move(folders);
    search_path_set_ = true;
}

namespace {

// The modules the input defines and imports, with those of the files it
// includes by name (as far as includes may nest).
// Included files are offered: a module one of them defines is read at its
// include, or before, when a module read earlier imports it.
void gather(const std::string& file, const std::string& text, size_t depth, Module_Loader& loader,
            std::vector<std::string>& imports) {
    // Imports are gathered from every level of includes, but only the main text's definitions are
    // marked known. The modules of included files are only offered, so the loader may still bring
    // them in early.
    const Module_References references = scan_references(text);
    if (depth == 0) loader.know(references);
    imports.insert(imports.end(), references.imports.begin(), references.imports.end());
    // At kIncludeDepth a file's imports still count, but its own includes are not followed.
    if (depth >= kIncludeDepth) return;
    for (const auto& include : references.includes) {
        std::string included;
        // An include is tried first as written, relative to the working folder, then beside the
        // including file.
        const auto beside = (std::filesystem::path(file).parent_path() / include).string();
        // found binds to the name that will be read: include when its read already succeeded, else
        // beside, which the next line reads.
        const std::string& found = read_mib_file(include, included) ? include : beside;
        if (found == include || read_mib_file(beside, included)) {
            // An included copy of a published SMI module is swapped for the compiler's own text
            // before it is offered and scanned.
            included = Module_Loader::text_for(std::move(included));
            loader.offer(found, included);
            gather(found, included, depth + 1, loader, imports);
        }
    }
}

}  // namespace

// Takes the lock, so it waits for a compile in progress to end.
uint16_t Mib_Compiler::option_mask() const {
    std::lock_guard hold(mutex_);
    return options_.mask();
}

Compile_Result Mib_Compiler::compile(const std::string& input_file, const std::string& output_file,
                                     const std::string& error_file) {
    // The lock is held for the whole compile, so compiles on one compiler run one after another
    // and option_mask never sees options midway through a compile.
    std::lock_guard hold(mutex_);
    // This option is set again at every start, while the others stay as the last compile's
    // directives left them; the directive stack starts empty.
    options_.set(kOptionalStatus);
    options_.clear_stack();

    std::ifstream input(input_file, std::ios::binary);
    if (!input) return Compile_Result::input_not_opened;
    std::ostringstream content;
    content << input.rdbuf();
    input.close();
    // The output is written beside its place and takes it only when whole, so
    // a compile that fails leaves the last good output as it was.
    const std::string partial_output = output_file + ".partial";
    std::ofstream output(partial_output, std::ios::binary | std::ios::trunc);
    if (!output) return Compile_Result::output_not_created;
    // Deletes the side file on every return. After a successful rename nothing is left under that
    // name, and the error from remove is ignored.
    struct Remove_Partial {
        const std::string& name;
        ~Remove_Partial() {
            std::error_code ignored;
            std::filesystem::remove(name, ignored);
        }
    } remove_partial{partial_output};
    // The error file is created after the side file, so a failure here also removes the side file.
    std::ofstream errors(error_file, std::ios::binary | std::ios::trunc);
    if (!errors) return Compile_Result::errors_not_created;

    Diagnostics diagnostics(errors, input_file);
    String_Space space;
    std::string text = Module_Loader::text_for(std::move(content).str());
    // The listing for messages is taken before the main file's folder is added, so it shows only
    // the search path itself.
    std::vector<std::string> folders = search_path_set_ ? search_path_ : default_search_path();
    const std::string looked_in = Module_Path(folders).listing();
    // The main file's folder is searched last; a bare file name gives the working folder ".".
    if (const auto own_folder = std::filesystem::path(input_file).parent_path(); !own_folder.empty())
        folders.push_back(own_folder.string());
    else
        folders.emplace_back(".");
    Module_Path path(std::move(folders));
    Module_Loader loader(path);
    std::vector<std::string> imports;
    // gather must run before supply, because it fills the known and offered modules that supply
    // consults.
    gather(input_file, text, 0, loader, imports);
    std::vector<Module_Source> brought_in = loader.supply(imports);
    // A definition takes some hundred bytes of source; included files add to
    // this only when the main file is small, and then the tables grow as needed.
    const size_t expected_names = text.size() / 128;
    Scanner scanner(diagnostics, space, input_file, std::move(text));
    // The brought-in sources are read before the input, so the modules it imports are defined
    // before their use.
    scanner.prepend(std::move(brought_in));
    scanner.set_loader(&loader);
    Compile_Context ctx(diagnostics, scanner, options_, expected_names);
    ctx.search_listing = looked_in;
    try {
        const bool parsed = run_parser(ctx);
        // A scanner that stopped ends the compile like a parse failure, with no output written.
        if (scanner.stopped() || !parsed) {
            diagnostics.plain(msg::kUnsuccessful);
            return Compile_Result::parser_gave_up;
        }
        ctx.finish();
        // A compile that defines no module is an error even when the text parsed.
        if (ctx.model.modules.empty()) ctx.error_at(Source_Position{}, msg::kNoModule);
        // Warnings alone do not stop the output.
        if (diagnostics.errors() != 0) {
            diagnostics.plain(format(msg::kParsedWithErrors, input_file.c_str(), diagnostics.errors(),
                                     plural(diagnostics.errors()), diagnostics.warnings(),
                                     plural(diagnostics.warnings())));
            return Compile_Result::errors_found;
        }
        diagnostics.plain(format(msg::kParsedSuccessfully, input_file.c_str()));
        write_mosy(ctx.model, kIdentification, output);
        // Closing flushes the stream; its state then tells whether every byte was written before
        // the rename.
        output.close();
        if (!output) return Compile_Result::output_not_created;
        std::error_code error;
        std::filesystem::rename(partial_output, output_file, error);
        if (error) return Compile_Result::output_not_created;
        return Compile_Result::success;
    } catch (const std::bad_alloc&) {
        diagnostics.error(scanner.position(), msg::kOutOfMemory);
        write_statistics(diagnostics, space, ctx.model);
        diagnostics.plain(msg::kUnrecoverable);
        return Compile_Result::parser_gave_up;
    }
}

}  // namespace mibc
