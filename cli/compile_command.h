// quorvan-cli compile: the MIB compiler alone, on files or on modules found
// by name.
#pragma once

#include "cli/options.h"

// Prints the error file and the result; the exit status.
int run_compile(const Cli_Options& options);
