// What the engine says before any display callback is given (the
// substitution pass, the settings file's findings at Init): standard output,
// under the display lock so that it never falls inside a displayed text.
#pragma once

#include <string>

void to_standard_output(const std::string& text);
