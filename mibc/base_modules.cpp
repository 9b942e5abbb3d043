/*
 * Tells whether a module name is an SNMPv1 or SMIv2 base module, and cuts such a module's text out
 * of the extern prelude texts by scanning each text line by line.
 */
#include "mibc/base_modules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace mibc {

extern const std::string_view kBaseModuleTexts[];
extern const size_t kBaseModuleTextCount;

namespace {

constexpr std::string_view kSmiv2Modules[] = {"SNMPv2-SMI", "SNMPv2-TC", "SNMPv2-CONF"};
constexpr std::string_view kSmiv1Modules[] = {"RFC1155-SMI", "RFC-1212", "RFC-1215", "RFC1158-MIB"};

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

bool is_smiv2_base_module(std::string_view module) {
    return std::find(std::begin(kSmiv2Modules), std::end(kSmiv2Modules), module) != std::end(kSmiv2Modules);
}

bool is_base_module(std::string_view module) {
    return is_smiv2_base_module(module) ||
           std::find(std::begin(kSmiv1Modules), std::end(kSmiv1Modules), module) != std::end(kSmiv1Modules);
}

// A module of the prelude runs from the line that starts with its name to
// the next line that is "END".
std::optional<std::string_view> base_module_text(std::string_view module) {
    if (!is_base_module(module)) return std::nullopt;
    for (size_t i = 0; i < kBaseModuleTextCount; ++i) {
        const std::string_view text = kBaseModuleTexts[i];
        for (size_t at = 0; at < text.size();) {
            const size_t line_end = std::min(text.find('\n', at), text.size());
            const std::string_view line = text.substr(at, line_end - at);
            // A line opens the module when it starts with the name and the next character cannot
            // continue a name, so "SNMPv2-TC DEFINITIONS" opens SNMPv2-TC but "SNMPv2-TCX" does
            // not; a line holding only the name never matches.
            if (line.substr(0, module.size()) == module && line.size() > module.size() &&
                !is_name_char(line[module.size()])) {
                const size_t end = text.find("\nEND\n", at);
                if (end == std::string_view::npos) return std::nullopt;
                // The text ends just past the newline after END, five characters beyond where
                // "\nEND\n" starts; with no such END line below, there is no text.
                return text.substr(at, end + 5 - at);
            }
            at = line_end + 1;
        }
    }
    return std::nullopt;
}

}  // namespace mibc
