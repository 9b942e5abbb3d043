#include "macro/macro_engine.h"

#include <fstream>
#include <iterator>

bool Macro_Engine::create_file(const std::string& name) {
    std::ofstream file(name, std::ios::trunc);
    file.close();
    return !file.fail();
}

// A full disk shows only when the text leaves the buffer: at the close.
bool Macro_Engine::append_file(const std::string& name, std::string_view text) {
    std::ofstream file(name, std::ios::app);
    if (!file) return false;
    file << text;
    file.close();
    return !file.fail();
}

std::optional<std::string> Macro_Engine::read_file(const std::string& name) {
    std::ifstream file(name);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
