// The SMI modules the compiler knows itself: RFC 1155/1212/1215 for SNMPv1 (and
// RFC 1158's DisplayString) and SNMPv2-SMI, SNMPv2-TC and SNMPv2-CONF (RFC 2578,
// 2579, 2580). Their published texts define ASN.1 macros, which the compiler
// does not read, so it takes its own statement of what they define instead.
#pragma once

#include <optional>
#include <string_view>

namespace mibc {

bool is_base_module(std::string_view module);
bool is_smiv2_base_module(std::string_view module);

// The compiler's own text of a base module; none for another name.
std::optional<std::string_view> base_module_text(std::string_view module);

}  // namespace mibc
