#include "cli/compile_command.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/display_sink.h"
#include "cli/mib_source.h"
#include "quorvan.hpp"

namespace {

// A module's name holds neither a dot nor a slash; a file's usually does, or it is there.
bool names_file(const std::string& argument) {
    std::error_code error;
    return argument.find_first_of("./") != std::string::npos || std::filesystem::is_regular_file(argument, error);
}

// A Mibi that includes each argument: a file by its path, a module by name.
std::string included_arguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& argument : arguments) {
        std::error_code error;
        text += "#include \"" + (names_file(argument) ? std::filesystem::absolute(argument, error).string() : argument) + "\"\n";
    }
    return text;
}

}  // namespace

int run_compile(const Cli_Options& options) {
    const std::string output = options.output.empty() ? kMibOutput : options.output;
    const std::string errors = options.errors.empty() ? kMibErrors : options.errors;
    if (!options.mib_dirs.empty()) {
        std::string folders;
        for (const auto& folder : options.mib_dirs) folders += (folders.empty() ? "" : ":") + folder;
        SetMibPath(folders.c_str());
    }
    std::error_code error;
    const bool one_file = options.arguments.size() == 1 && names_file(options.arguments.front());
    int32_t result = 0;
    if (one_file) {
        result = RunMIBCompiler(options.arguments.front().c_str(), output.c_str(), errors.c_str());
    } else {
        // Modules by name, or several: one Mibi that includes them, in a folder of its own.
        const auto folder = std::filesystem::temp_directory_path() / ("quorvan-compile-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder, error);
        const auto mibi = (folder / "Mibi").string();
        std::ofstream(mibi, std::ios::binary) << included_arguments(options.arguments);
        result = RunMIBCompiler(mibi.c_str(), output.c_str(), errors.c_str());
        std::filesystem::remove_all(folder, error);
    }
    if (result != QV_COMPILE_OK) show_refusal();
    std::fputs(file_text(errors).c_str(), stdout);
    std::printf("result: %" PRId32 "\n", result);
    return result == QV_COMPILE_OK ? 0 : 1;
}
