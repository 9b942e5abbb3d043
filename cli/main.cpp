// quorvan-cli: the station without windows, on the engine's C interface.
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "cli/compile_command.h"
#include "cli/display_sink.h"
#include "cli/dynobj_commands.h"
#include "cli/line_commands.h"
#include "cli/ppp_command.h"
#include "cli/macro_command.h"
#include "cli/modem_command.h"
#include "cli/mib_source.h"
#include "cli/options.h"
#include "cli/program_answers.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Loads the tree and reports load_tree's raw result; load_tree has already printed why on failure,
// so only the number is added here, and any nonzero result gives status 1.
int command_load() {
    const int32_t result = load_tree();
    std::printf("result: %" PRId32 "\n", result);
    return result == 0 ? kExitSuccess : kExitFailure;
}

// The tree is listed only after a successful load; a failed load prints its result and stops, and
// a load that leaves no listing is a failure with the engine's refusal shown.
int command_tree() {
    const int32_t loaded = load_tree();
    if (loaded != 0) {
        std::printf("result: %" PRId32 "\n", loaded);
        return kExitFailure;
    }
    const auto listing = quorvan::tree_listing();
    if (!listing) {
        std::printf("the tree is empty\n");
        show_refusal();
        return kExitFailure;
    }
    std::fputs(listing->c_str(), stdout);
    return kExitSuccess;
}

// The MIB's texts of the node, each shown only when the MIB gives it.
void print_details(const std::string& name) {
    // With no details from the engine nothing more is printed and no error is given; the caller
    // has already printed the node's info.
    const auto details = quorvan::node_details(name.c_str());
    if (!details) return;
    // The table holds pointers into `details`, which outlives the loop, so each label is matched
    // to its text without copying.
    const std::pair<const char*, const std::string*> fields[] = {
        {"units", &details->units}, {"display_hint", &details->display_hint}, {"description", &details->description}};
    for (const auto& [label, text] : fields)
        if (!text->empty()) std::printf("%s: %s\n", label, text->c_str());
    if (details->names.empty()) return;
    std::printf("names:");
    // The names come as one text with a line feed between them and are printed on one line with
    // spaces between them: "a\nb" prints "names: a b". On the last name find gives npos, substr
    // takes the rest and `at` jumps to the end. A trailing line feed ("a\n") leaves `at` equal to
    // the size, so no empty name is printed.
    for (size_t at = 0; at < details->names.size();) {
        const size_t end = details->names.find('\n', at);
        std::printf(" %s", details->names.substr(at, end - at).c_str());
        at = end == std::string::npos ? details->names.size() : end + 1;
    }
    std::printf("\n");
}

int command_info(const std::string& name) {
    const int32_t loaded = load_tree();
    if (loaded != 0) {
        std::printf("result: %" PRId32 "\n", loaded);
        return kExitFailure;
    }
    // The name may be a node's name or its number, as the error message below says.
    const auto info = quorvan::node_info(name.c_str());
    if (!info) {
        show_refusal();
        std::printf("error: no node is named or numbered %s\n", name.c_str());
    } else {
        std::printf("syntax: %s\n", info->syntax.c_str());
        std::printf("access: %s\n", info->access.c_str());
        std::printf("status: %s\n", info->status.c_str());
        std::printf("further: %s\n", info->further.c_str());
        std::printf("oid: %s\n", info->oid.c_str());
        std::printf("value: %s\n", info->value.c_str());
        std::printf("value_type: %u\n", static_cast<unsigned>(info->value_type));
        std::printf("instance: %s\n", info->instance.c_str());
        std::printf("name: %s\n", info->name.c_str());
        std::printf("neg_lower: %" PRId32 "\n", info->neg_lower);
        std::printf("neg_upper: %" PRId32 "\n", info->neg_upper);
        std::printf("lower: %" PRId32 "\n", info->lower);
        // The cast makes printf show the value as unsigned 32 bits, so a stored -1 prints as
        // 4294967295.
        std::printf("upper: %" PRIu32 "\n", static_cast<uint32_t>(info->upper));
        print_details(name);
    }
    // A missing node counts as QV_NODE_NOT_FOUND. Only that code maps to status 1, and every other
    // result maps to 0.
    const int32_t result = info ? info->result : QV_NODE_NOT_FOUND;
    std::printf("result: %" PRId32 "\n", result);
    return result == QV_NODE_NOT_FOUND ? kExitFailure : kExitSuccess;
}

}  // namespace

namespace {

// The handler's only work is Rotating_Log::ask_reopen; the signal number is not used.
void reopen_log(int) { Rotating_Log::ask_reopen(); }

// A reader that went away costs its output, not the program; SIGHUP opens
// the log afresh, as daemons do after their logs were moved.
void set_signal_handling() {
    // Once SIGPIPE is ignored, a write to a closed pipe fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction reopen {};
    reopen.sa_handler = reopen_log;
    // With SA_RESTART, a system call cut short by SIGHUP, such as a blocking read, resumes instead
    // of failing with EINTR.
    reopen.sa_flags = SA_RESTART;
    sigemptyset(&reopen.sa_mask);
    sigaction(SIGHUP, &reopen, nullptr);
}

// Declared here so that main can call it; it is defined after main.
int run_command(Cli_Options& options);

}  // namespace

int main(int argc, char** argv) {
    set_signal_handling();
    std::string error;
    auto options = parse_options(argc, argv, error);
    if (!options) {
        // Usage errors go to standard error with the usage text and status 2, while --help goes to
        // standard output with status 0.
        std::fprintf(stderr, "quorvan-cli: %s\n\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    if (options->version) {
        print_program_version("quorvan-cli");
        return kExitSuccess;
    }
    // The script, its answers and its report are named from where the command was given.
    if (options->command == "macro") {
        // The paths must be made absolute before the chdir to the working directory below, or
        // relative names would be resolved from there. The error_code overload does not throw, and
        // its error is ignored.
        std::error_code ignored;
        // front() needs the macro command to have at least one argument, the script.
        for (std::string* path : {&options->arguments.front(), &options->input, &options->report})
            if (!path->empty()) *path = std::filesystem::absolute(*path, ignored).string();
    }
    Log_Limits limits;
    // A limit of 0 and a negative file count both keep the default, so 0 older files is a setting
    // that is honoured.
    if (options->log_limit != 0) limits.file_octets = options->log_limit;
    if (options->log_files >= 0) limits.older_files = options->log_files;
    set_log_limits(limits);
    // The chdir comes after the log limits and before the command, so the MIB's relative file
    // names ("Mibi", "Mibi.out") are looked up in the working directory.
    if (!options->workdir.empty() && chdir(options->workdir.c_str()) != 0) {
        std::fprintf(stderr, "quorvan-cli: cannot use working directory %s: %s\n", options->workdir.c_str(),
                     std::strerror(errno));
        return kExitFailure;
    }

    const int status = run_command(*options);
    close_line_activity();
    return status;
}

namespace {

// Commands that start their own station return straight from their runner. The rest share one Init
// with role 0 and one Shutdown.
int run_command(Cli_Options& options_given) {
    Cli_Options* options = &options_given;
    if (options->command == "field") return run_field_device(*options);
    if (options->command == "ppp") return run_ppp(*options);
    if (options->command == "dial") return run_dial(*options);
    if (options->command == "macro") return run_macro(*options);
    if (options->command == "dynobj") return run_dynobj(*options);
    if (options->command == "get" || options->command == "getnext" || options->command == "set")
        return run_request(*options);

    // Role 0 keeps the role the configuration holds; these commands open no port.
    Init("", 0, nullptr, 0, nullptr, nullptr, 0);
    // A command that none of the branches below names leaves the status at 1.
    int status = kExitFailure;
    if (options->command == "load")
        status = command_load();
    else if (options->command == "compile")
        status = run_compile(*options);
    else if (options->command == "tree")
        status = command_tree();
    else if (options->command == "info")
        status = command_info(options->arguments.front());
    std::fflush(stdout);
    Shutdown();
    return status;
}

}  // namespace
