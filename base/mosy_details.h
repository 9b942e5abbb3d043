// The node texts of an Extended Mosy file (DESCRIPTION, UNITS, DISPLAY-HINT),
// written by the MIB compiler and read by the tree loader. A text may run to
// many kilobytes over many lines while a Mosy line is short, so each text is
// a header line "&<node> <FIELD> <k>" and k piece lines "|<piece>": the
// pieces joined are the text with its blanks, line ends, "+" and backslash
// escaped ("\s", "\t", "\n", "\r", "\p", "\\"), so that a piece is one word
// the substitution pass leaves as it is. Loaders that know no such lines
// skip them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mosy_details {

inline constexpr const char* kHeading = "-- Node texts";
inline constexpr char kHeaderMark = '&';
inline constexpr char kPieceMark = '|';
inline constexpr size_t kPieceLength = 200;

inline constexpr const char* kDescription = "DESCRIPTION";
inline constexpr const char* kUnits = "UNITS";
inline constexpr const char* kDisplayHint = "DISPLAY-HINT";

// Appends the header and piece lines of one text of the node.
void write(std::string& out, std::string_view node, std::string_view field, std::string_view text);

// The text of joined pieces, its escapes undone (an unknown escape keeps its
// character, a lone backslash at the end is dropped).
std::string unescape(std::string_view escaped);

}  // namespace mosy_details
