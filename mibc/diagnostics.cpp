/*
 * Writes each finding as its kind, an optional position and the text, ending in CRLF. format
 * builds a std::string from a printf-style pattern: it measures first, then prints into a buffer
 * of that size.
 */
#include "mibc/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace mibc {

void Diagnostics::finding(std::string_view kind, const Source_Position& at, std::string_view text) {
    out_ << kind;
    // Another file's start is a place worth naming too (junk before its module).
    const bool other_file = at.file != nullptr && *at.file != main_file_;
    if (other_file || at.line != 1 || at.column != 0) {
        if (other_file) out_ << "f(" << *at.file << "), ";
        out_ << '(' << at.line << ',' << at.column << ") ";
    }
    out_ << text << "\r\n";
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The copy is needed because the measuring call uses up args; a length of zero or less yields
    // an empty string.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

}  // namespace mibc
