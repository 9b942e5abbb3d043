/*
 * Cuts a script's text into tokens on demand. next skips whitespace, then tries a one-character
 * token, then an operator of one or two characters, and otherwise takes a word that runs to the
 * next separator. The lexer keeps only an offset into the text, so the parser can read ahead and
 * seek back to try another production. String bodies are read separately by read_string_body once
 * the parser has seen the opening quote, because next would cut them at separators.
 */
#include "macro/lexer.h"

#include <array>
#include <string>

#include "macro/builtin_names.h"
#include "macro/macro_texts.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Tok::end doubles as the answer "no single-character token here", and both next and is_separator
// test for it.
Tok single_token(char c) {
    switch (c) {
        case ';': return Tok::semicolon;
        case '[': return Tok::open_bracket;
        case ']': return Tok::close_bracket;
        case '(': return Tok::open_paren;
        case ')': return Tok::close_paren;
        case ',': return Tok::comma;
        case '+': return Tok::plus;
        case '-': return Tok::minus;
        case '*': return Tok::star;
        case '/': return Tok::slash;
        case '.': return Tok::dot;
        case '"': return Tok::quote;
        default: return Tok::end;
    }
}

bool is_operator_start(char c) { return c == '=' || c == '>' || c == '<' || c == '!' || c == '&' || c == '|'; }

// Words are compared exactly, so case matters: "Begin" or "IF" is not reserved and can serve as an
// identifier.
constexpr std::array<std::string_view, 9> kReserved = {"begin", "end", "if", "while", "goto",
                                                        "label", "int", "float", "string"};

}  // namespace

std::string position_line(std::string_view text, size_t offset) {
    while (offset < text.size() && is_space(text[offset])) ++offset;
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return macro_text::at_position(line, column);
}

bool is_separator(char c) { return is_space(c) || single_token(c) != Tok::end || is_operator_start(c); }

Token Lexer::next() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
    Token token;
    token.start = pos_;
    if (pos_ >= text_.size()) return token;
    const char c = text_[pos_];
    if (const Tok single = single_token(c); single != Tok::end) {
        token.kind = single;
        token.text = text_.substr(pos_++, 1);
        return token;
    }
    if (is_operator_start(c)) {
        // For & and | the second character must repeat the first; for the others it must be '='.
        // So "<=" is less_equal, "<<" is two less tokens, and "=>" is assign followed by greater.
        const bool doubled = pos_ + 1 < text_.size() && text_[pos_ + 1] == (c == '&' || c == '|' ? c : '=');
        if ((c == '&' || c == '|') && !doubled) {
            // A lone & or | is no operator: reported and consumed, and no
            // production reads what it leaves, so the parse fails there
            // instead of taking it for the end of the script.
            ++pos_;
            if (sink_ != nullptr && *sink_) {
                (*sink_)(macro_text::kBadRelationalOperator);
                (*sink_)(std::string(macro_text::kCharacter) + c + macro_text::kConsumed);
                (*sink_)(position_line(text_, token.start));
            }
            token.kind = Tok::invalid;
            return token;
        }
        const size_t length = doubled ? 2 : 1;
        token.text = text_.substr(pos_, length);
        pos_ += length;
        switch (c) {
            case '=': token.kind = doubled ? Tok::equal : Tok::assign; break;
            case '>': token.kind = doubled ? Tok::greater_equal : Tok::greater; break;
            case '<': token.kind = doubled ? Tok::less_equal : Tok::less; break;
            case '!': token.kind = doubled ? Tok::not_equal : Tok::bang; break;
            case '&': token.kind = Tok::and_and; break;
            default: token.kind = Tok::or_or; break;
        }
        return token;
    }
    // A run longer than kLongestToken is cut: 300 letters come back as a word of 255 and then a
    // word of 45.
    size_t end = pos_;
    while (end < text_.size() && end - pos_ < kLongestToken && !is_separator(text_[end])) ++end;
    token.kind = Tok::word;
    token.text = text_.substr(pos_, end - pos_);
    pos_ = end;
    return token;
}

// An empty literal closes at its first character, where no preceding character is examined.
bool Lexer::read_string_body(std::string_view& raw) {
    for (size_t i = pos_; i < text_.size(); ++i) {
        if (text_[i] == '"' && (i == pos_ || text_[i - 1] != '\\')) {
            raw = text_.substr(pos_, i - pos_);
            pos_ = i + 1;
            return true;
        }
    }
    return false;
}

// Only ASCII digits count, with no sign or point. "-5" lexes as minus and then the word 5, and
// "3.5" lexes as three tokens that Parser::number joins.
bool is_integer_literal(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

bool is_reserved(std::string_view word) {
    for (std::string_view reserved : kReserved)
        if (word == reserved) return true;
    return false;
}

// Only the first character is checked; the rest may be anything the lexer kept in one word, so
// "x_1" passes.
bool is_identifier(std::string_view word) {
    if (word.empty()) return false;
    const char first = word.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    return !is_reserved(word) && !builtin_named(word);
}
