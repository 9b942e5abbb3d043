/*
 * Turns a node text into the header and piece lines of an Extended Mosy file, and undoes the
 * escaping when the pieces are read back. escape and unescape share one table, so each escape
 * letter maps back to one character. write escapes the whole text before cutting it, so a
 * backslash and its letter may fall into different pieces. unescape must therefore be given the
 * pieces already joined.
 */
#include "base/mosy_details.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace mosy_details {

namespace {

// Each escaped character and the letter that stands for it after a backslash.
constexpr std::pair<char, char> kEscapes[] = {
    {'\\', '\\'}, {' ', 's'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}, {'+', 'p'},
};

std::string escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Each character is looked up in kEscapes; a character that is not in the table is copied
        // as it is.
        const auto* found = std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](auto e) { return e.first == c; });
        if (found != std::end(kEscapes)) {
            escaped += '\\';
            escaped += found->second;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void write(std::string& out, std::string_view node, std::string_view field, std::string_view text) {
    const std::string escaped = escape(text);
    // Rounds up: 450 escaped characters with pieces of 200 give 3 pieces (200, 200 and 50). An
    // empty text gives 0 pieces and a header line alone.
    const size_t pieces = (escaped.size() + kPieceLength - 1) / kPieceLength;
    out += kHeaderMark;
    out.append(node);
    out += ' ';
    out.append(field);
    out += ' ';
    out += std::to_string(pieces);
    out += '\n';
    for (size_t at = 0; at < escaped.size(); at += kPieceLength) {
        out += kPieceMark;
        out.append(escaped, at, kPieceLength);
        out += '\n';
    }
}

std::string unescape(std::string_view escaped) {
    std::string text;
    text.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        if (++i == escaped.size()) break;
        const char letter = escaped[i];
        const auto* found =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [letter](auto e) { return e.second == letter; });
        text += found != std::end(kEscapes) ? found->first : letter;
    }
    return text;
}

}  // namespace mosy_details
