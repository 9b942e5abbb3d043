// The answers every program of the station gives to --help and --version:
// its usage text, or its name and the project's version (QUORVAN_VERSION,
// given by the build to each program).
#pragma once

#include <cstdio>
#include <cstring>

inline void print_program_version(const char* program) { std::printf("%s %s\n", program, QUORVAN_VERSION); }

// Answers a command line of only --help or --version; true when it did.
inline bool answer_help_or_version(int argc, char** argv, const char* program, const char* usage) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        print_program_version(program);
        return true;
    }
    return false;
}
