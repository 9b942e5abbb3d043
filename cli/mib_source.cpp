/*
 * Loads the station's MIB tree through the engine's CompileMIB, compiling it from the "Mibi"
 * sources when they are present and otherwise using the compiled output. On failure it prints the
 * engine's refusal and the most specific reason it has: the engine's own error text, the
 * compiler's findings file, or a note that the output could not be used.
 */
#include "cli/mib_source.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/display_sink.h"
#include "quorvan.hpp"

int32_t mib_compile_flag() { return std::filesystem::exists(kMibSource) ? 1 : 0; }

std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

int32_t load_tree() {
    char output_name[32] = "Mibi.out";
    const int32_t result = CompileMIB(kMibSource, output_name, kMibErrors, mib_compile_flag());
    // The engine's own lines about the load do not end in a line feed.
    std::printf("\n");
    if (result != 0) {
        show_refusal();
        // The reasons are tried in this order, and only one is printed.
        if (const auto error = quorvan::compile_error()) {
            std::printf("error: %s\n", error->c_str());
        } else if (quorvan::compiler_failed(result)) {
            std::printf("error: the MIB compiler failed; its findings (%s):\n", kMibErrors);
            std::fputs(file_text(kMibErrors).c_str(), stdout);
        } else {
            std::printf("error: the MIB output could not be read or substituted (Mibi.out)\n");
        }
    }
    return result;
}
