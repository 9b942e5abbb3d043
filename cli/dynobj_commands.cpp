/*
 * Runs the dynobj subcommand, which defines a dynamic object in a device, loads or saves .dyn
 * files, and shows a definition from the MIB tree. run_dynobj picks the action by the first word.
 * define and load open the line as central station through start_station, start a receiver thread
 * and call Shutdown on every path. save and show call Init with an empty port and touch no line.
 * learn_dyn_obj and print_dyn_obj are also used by the request path: the first reads the device's
 * definition into the tree through Gets, and the second prints it from the tree.
 */
#include "cli/dynobj_commands.h"

#include <atomic>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/display_sink.h"
#include "cli/line_commands.h"
#include "cli/mib_source.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The whole text must be a decimal number from 1 to 13: "7" passes, while "7x" (trailing text),
// "0" and "14" fail.
bool dyn_number(const std::string& text, int32_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 1 && number <= 13;
}

// The definition as the tree holds it: one line per object, its owner and value.
int show(int32_t number) { return print_dyn_obj(number) >= 0 ? kExitSuccess : kExitFailure; }

}  // namespace

// Returns the tree's row count, or the negative count when the MIB has no dynamic object table, so
// callers test it with >= 0; zero rows still count as success in show.
int32_t print_dyn_obj(int32_t number) {
    const quorvan::Dyn_Obj_Rows listing = quorvan::dyn_obj_list(number);
    if (listing.rows < 0) {
        std::printf("dynamic object %" PRId32 " is not in the tree: the MIB has no dynamic object table\n", number);
        std::fflush(stdout);
        show_refusal();
        return listing.rows;
    }
    std::printf("dynamic object %" PRId32 ": %" PRId32 " objects\n", number, listing.rows);
    for (size_t k = 0; k < listing.names.size(); ++k)
        std::printf("  %s = %s (owner %s)\n", listing.names[k].c_str(), listing.values[k].c_str(),
                    listing.owners[k].c_str());
    std::fflush(stdout);
    return listing.rows;
}

// For each column, names "column.N.k" for k = 1, 2 and so on are collected until the tree no
// longer knows one (for N = 4: dynObjStatus.4.1, dynObjStatus.4.2 and so on). A column with no
// rows, a refused send or a failed answer returns false and leaves names and types untouched,
// because they are only assigned after all three Gets.
bool learn_dyn_obj(const Cli_Options& options, int32_t number, std::vector<std::string>& names,
                   std::vector<uint8_t>& types) {
    // One Get per column keeps each message within one frame.
    for (const char* column : {"dynObjStatus", "dynObjVariable", "dynObjOwner"}) {
        std::vector<std::string> rows;
        for (int k = 1; k <= QV_MAX_OBJECTS / 2; ++k) {
            std::string name = std::string(column) + "." + std::to_string(number) + "." + std::to_string(k);
            if (!quorvan::node_info(name.c_str())) break;
            rows.push_back(std::move(name));
        }
        if (rows.empty()) return false;
        quorvan::Request request;
        request.community(options.community).address(options.drop, options.group).kind(quorvan::Request_Kind::get);
        request.normal_snmp(true);
        for (const std::string& row : rows) request.add(row);
        const int32_t id = SendData(request.c_record(), show_line_activity, nullptr, 1);
        if (id == -1) {
            show_refusal();
            return false;
        }
        const quorvan::Outcome outcome = quorvan::outcome(id);
        // The outcome is read before the error state for this id is cleared; reversing the two
        // would lose the answer.
        ClearErrorState(id);
        if (outcome.result != 0 || outcome.status != 0) return false;
    }
    // The Gets' answers are read back from the tree, which is where the definition becomes
    // readable.
    const quorvan::Dyn_Obj_Rows listing = quorvan::dyn_obj_list(number);
    names = listing.names;
    types = listing.types;
    return listing.rows > 0;
}

namespace {

// Arguments are "define", N and then the object names. Shutdown also follows a failed start, since
// start_station can fail after the engine is set up.
int define(const Cli_Options& options, int32_t number) {
    if (options.port.empty()) {
        std::fprintf(stderr, "quorvan-cli: dynobj define needs --port DEV\n");
        return kExitUsage;
    }
    if (!start_station(options, QV_ROLE_CENTRAL)) {
        Shutdown();
        return kExitFailure;
    }
    StartReceiverThread(show_line_activity, nullptr);
    std::vector<std::string> names(options.arguments.begin() + 2, options.arguments.end());
    quorvan::Request request;
    request.community(options.community).address(options.drop, options.group);
    for (const std::string& name : names) request.add(name);
    // The owner is set as the value of the first listed object.
    request.set_value(0, options.owner);
    request.dyn_obj_number(number);

    int status = kExitFailure;
    // Queued line activity is flushed before printf, so the two outputs do not interleave.
    settle_line_activity();
    // A definition that cannot be kept in a .dyn file is only reported; the sync with the device
    // still goes ahead.
    if (DynObjKeepDefinition(request.c_record()) != 0) {
        std::printf("The definition is past the limits of a .dyn file and is not kept\n");
        show_refusal();
    }
    const int32_t synced = DynObjSync(request.c_record(), show_line_activity, nullptr);
    settle_line_activity();
    if (synced != 0) {
        std::printf("Error in DynObjSync()!\n");
        show_refusal();
    } else {
        // The last Set's answer makes the definition visible here too.
        const quorvan::Outcome outcome = quorvan::outcome(request.request_id());
        std::printf("result: %" PRId32 "\nmessage: %s\n", outcome.result, outcome.message.c_str());
        ClearErrorState(request.request_id());
        // The tree is printed only when the engine result and the SNMP status are both zero.
        status = outcome.result == 0 && outcome.status == 0 ? show(number) : kExitFailure;
    }
    std::fflush(stdout);
    Shutdown();
    return status;
}

// Records whose last Set failed, as DynObjLoadFile says them.
std::atomic<int32_t> records_not_written{0};

// Every text, null included, is passed on unchanged; only texts that contain the not-written
// marker are counted. The counter is atomic, so increments are safe whichever thread runs the
// callback.
int32_t show_load_activity(const char* text) {
    if (text != nullptr && std::strstr(text, QV_TEXT_DYNOBJ_NOT_WRITTEN) != nullptr) ++records_not_written;
    return show_line_activity(text);
}

// Loads a .dyn file into the device, record by record; the result is the
// number of records not written, whether refused or unanswered.
int load(const Cli_Options& options, const std::string& path) {
    if (options.port.empty()) {
        std::fprintf(stderr, "quorvan-cli: dynobj load needs --port DEV\n");
        return kExitUsage;
    }
    if (!start_station(options, QV_ROLE_CENTRAL)) {
        Shutdown();
        return kExitFailure;
    }
    StartReceiverThread(show_line_activity, nullptr);
    int32_t refused = DynObjLoadFile(path.c_str(), show_load_activity, nullptr);
    if (refused != 0) show_refusal();
    // A negative refusal stays as it is. Otherwise the records the load said were not written are
    // added: 1 refused plus 2 "not written" texts prints 3 and exits with failure.
    if (refused >= 0) refused += records_not_written;
    settle_line_activity();
    std::printf("result: %" PRId32 "\n", refused);
    std::fflush(stdout);
    Shutdown();
    return refused == 0 ? kExitSuccess : kExitFailure;
}

// No port is opened, because saving writes the engine's kept definitions to the file.
int save(const std::string& path) {
    Init("", 0, nullptr, 0, nullptr, nullptr, 0);
    const int32_t result = DynObjSaveFile(path.c_str());
    if (result != 0) {
        std::printf("The dynamic object file %s could not be written\n", path.c_str());
        show_refusal();
    }
    Shutdown();
    return result == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace

int run_dynobj(const Cli_Options& options) {
    const std::vector<std::string>& words = options.arguments;
    // load and save are matched first and need exactly one further word, the path.
    if (words.size() == 2 && words[0] == "load") return load(options, words[1]);
    if (words.size() == 2 && words[0] == "save") return save(words[1]);
    int32_t number = 0;
    // "show 3 x" is refused for its extra word, and "define 3" is refused for naming no object.
    if (words.size() < 2 || !dyn_number(words[1], number) || (words[0] == "show" && words.size() != 2) ||
        (words[0] == "define" && words.size() < 3) || (words[0] != "show" && words[0] != "define")) {
        std::fprintf(stderr, "quorvan-cli: dynobj needs define N OBJECT... or show N (N from 1 to 13)\n");
        return kExitUsage;
    }
    if (words[0] == "define") return define(options, number);
    // The definition is read from the tree: the MIB is loaded first.
    Init("", 0, nullptr, 0, nullptr, nullptr, 0);
    // Shutdown is called whether the tree loaded or not.
    const int status = load_tree() == 0 ? show(number) : kExitFailure;
    Shutdown();
    return status;
}
