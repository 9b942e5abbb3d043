// The last line of an Extended Mosy file as the MIB compiler writes it, with
// the number of node lines the file holds. The tree loader refuses a file
// without it, or with another count, as cut short: a full disk or a copy
// that stopped leaves a file that otherwise reads as a smaller MIB.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mosy_end {
inline constexpr std::string_view kPrefix = "-- **end of Extended Mosy file: ";
inline constexpr std::string_view kSuffix = " nodes**";

inline std::string line(size_t nodes) {
    return std::string(kPrefix) + std::to_string(nodes) + std::string(kSuffix) + '\n';
}
}  // namespace mosy_end
