// The answer of every program of the station to --version: its name and the
// project's version (QUORVAN_VERSION, given by the build to each program).
#pragma once

#include <cstdio>

inline void print_program_version(const char* program) { std::printf("%s %s\n", program, QUORVAN_VERSION); }
