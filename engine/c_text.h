// Texts handed to callers of the C interface: allocated with malloc so that
// any caller, in any language, releases them with free().
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

inline char* c_text(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Copies the text into a caller's buffer of `size` bytes, cut to fit, always
// terminated.
inline void copy_c_text(std::string_view text, char* buffer, size_t size) {
    if (size == 0) return;
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
