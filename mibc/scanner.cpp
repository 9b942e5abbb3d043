/*
 * Turns MIB source text into grammar tokens, keeping a stack of sources so that #include files and
 * modules supplied by a loader are read before the rest of the file that named them. Each source
 * keeps its own offset, line, column, open-BEGIN count and include depth, and only the top of the
 * stack is read. next() is the single entry point: it calls scan() for one raw token, runs
 * includes, counts BEGIN/END and pops finished sources. Errors go to the shared Diagnostics, and a
 * failure to store a token sets stopped_, so every later call returns end of input.
 */
#include "mibc/scanner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "mibc/messages.h"

namespace mibc {

namespace {

// Sentinel returned by peek() for the end of the text; it is negative, so no byte read as unsigned
// char can equal it.
constexpr int kEnd = -1;
// peek() treats this byte as the end of the text, so nothing after it in a file is ever scanned.
constexpr int kCtrlZ = 26;
// The largest value a uint32_t holds; a larger number is reported and replaced by 1.
constexpr uint64_t kLargestNumber = 4294967295u;
// The digit count of kLargestNumber; a longer run of digits is rejected before any arithmetic is
// done.
constexpr size_t kLongestNumber = 10;

// Blanks exclude the line feed, so scan_colon accepts ":" and "=" only on one line.
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool is_space(int c) { return is_blank(c) || c == '\n'; }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_name_char(int c) { return is_letter(c) || is_digit(c) || c == '-' || c == '_'; }
bool is_hex(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// The main file is pushed at include depth 0, and token_start_ is given a real position before any
// token is scanned.
Scanner::Scanner(Diagnostics& diagnostics, String_Space& space, std::string main_name, std::string main_text)
    : diagnostics_(diagnostics), space_(space) {
    push(std::move(main_name), std::move(main_text), 0);
    token_start_ = here();
}

// The name and text go into deques, whose push_back leaves earlier elements in place, so the
// Source's name pointer and text view stay valid after later pushes and pops.
void Scanner::push(std::string name, std::string text, size_t depth) {
    file_names_.push_back(std::move(name));
    texts_.push_back(std::move(text));
    Source source{&file_names_.back(), texts_.back()};
    source.depth = depth;
    sources_.push_back(source);
}

// Sources are pushed in reverse onto the stack, so the first one in the vector ends up on top and
// is read first. They share the current depth and do not count as extra include nesting.
void Scanner::prepend(std::vector<Module_Source> sources) {
    const size_t depth = sources_.back().depth;
    for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
        push(std::move(source->file_name), std::move(source->text), depth);
        brought_in_.push_back(&file_names_.back());
    }
    // Refreshes token_start_ so that it points into the new top source.
    token_start_ = here();
}

Source_Position Scanner::here() const {
    const Source& source = sources_.back();
    return Source_Position{source.name, source.line, source.column};
}

// Returns the byte as unsigned char so that bytes above 127 are never negative and cannot be
// mistaken for kEnd.
int Scanner::peek(size_t ahead) const {
    const Source& source = sources_.back();
    if (source.at + ahead >= source.text.size()) return kEnd;
    const int c = static_cast<unsigned char>(source.text[source.at + ahead]);
    return c == kCtrlZ ? kEnd : c;
}

bool Scanner::at_end() const { return peek() == kEnd; }

// Indexes text without a bounds check, so callers advance only after peek() has shown a character.
// A line feed starts the next line at column 0.
void Scanner::advance() {
    Source& source = sources_.back();
    if (source.text[source.at] == '\n') {
        ++source.line;
        source.column = 0;
    } else {
        ++source.column;
    }
    ++source.at;
}

bool Scanner::include(std::string_view file_name) {
    // Main is depth 0, so with kIncludeDepth 3 the files at depths 1, 2 and 3 can be pushed. An
    // #include read at depth 3 is refused.
    if (sources_.back().depth >= kIncludeDepth) {
        diagnostics_.error(token_start_, msg::kIncludeTooDeep);
        return false;
    }
    std::string name(file_name);
    std::string text;
    bool opened = read_mib_file(name, text);
    if (!opened) {
        // A name relative to the including file's folder.
        const auto folder = std::filesystem::path(*sources_.back().name).parent_path();
        if (!folder.empty() && std::filesystem::path(name).is_relative()) {
            const std::string beside = (folder / name).string();
            opened = read_mib_file(beside, text);
        }
    }
    // The order below matters: a name the loader already knows produces no push and no error, a
    // module name makes the loader supply sources, and only then is an unopened name reported.
    const size_t depth = sources_.back().depth + 1;
    if (!opened && loader_ != nullptr && loader_->known(name)) return true;  // read already
    if (!opened && loader_ != nullptr) {
        // A module's name: the module and what it imports that is not read yet.
        auto sources = loader_->supply({name});
        if (!sources.empty()) {
            // The named module comes last, after the modules it imports.
            for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
                // Pushing in reverse puts the named module lowest on the stack, with its imports
                // above it, so the imports are read first. Every pushed source except the named
                // module is recorded as brought in.
                push(std::move(source->file_name), std::move(source->text), depth);
                if (source != sources.rbegin()) brought_in_.push_back(&file_names_.back());
            }
            return true;
        }
    }
    if (!opened) {
        diagnostics_.error(token_start_, format(msg::kIncludeOpen, name.c_str()));
        return false;
    }
    // Texts read from disk are passed through the loader's text_for before they are scanned or
    // checked for references.
    text = Module_Loader::text_for(std::move(text));
    if (loader_ != nullptr) {
        const Module_References references = scan_references(text);
        // When the loader has already supplied every reference the file makes, the file is not
        // pushed again, and this still counts as success.
        if (loader_->supplied_all(references)) return true;  // read already, before a module that imports it
        loader_->know(references);
    }
    push(std::move(name), std::move(text), depth);
    return true;
}

// stored is given the caller's view whatever the outcome. On any outcome other than stored, the
// error is reported, followed by the unrecoverable note, and the scanner stops for good.
bool Scanner::keep(std::string_view text, std::string_view& stored) {
    const auto outcome = space_.hold(text);
    stored = text;
    if (outcome == String_Space::Outcome::stored) return true;
    diagnostics_.error(token_start_,
                       outcome == String_Space::Outcome::token_too_big ? msg::kTokenTooBig : msg::kOutOfStringSpace);
    diagnostics_.plain(msg::kUnrecoverable);
    stopped_ = true;
    return false;
}

Token Scanner::next(Token_Value& value) {
    value = Token_Value{};
    if (stopped_) return Token::end_of_input;
    for (;;) {
        const Token token = scan(value);
        if (stopped_) return Token::end_of_input;
        // The string that follows #include is still returned to the grammar. Its file is pushed
        // first, so the token after it comes from the included file. A failed include leaves
        // scanning in the current file.
        const bool include_name = after_include_ && token == Token::tokSTRING;
        after_include_ = token == Token::dirINCLUDE;
        if (include_name) include(value.text);
        // BEGIN/END are counted per source, and the count never goes below zero, so a stray END
        // does not wrap it.
        if (token == Token::kwBEGIN) ++sources_.back().open_modules;
        if (token == Token::kwEND && sources_.back().open_modules > 0) --sources_.back().open_modules;
        // Only end_of_input goes on: either the main file has ended, or an inner source is popped
        // and scanning resumes where it was included.
        if (token != Token::end_of_input) return token;
        if (sources_.back().open_modules > 0) {
            // A file cut short inside a module: said once, for the file that ends.
            diagnostics_.error(here(), format(msg::kUnexpectedEnd, sources_.back().name->c_str()));
            sources_.back().open_modules = 0;
            cut_short_ = true;
        }
        // The main file is never popped, so repeated calls at the end keep returning end_of_input.
        if (sources_.size() == 1) return token;
        sources_.pop_back();  // back in the including file
    }
}

Token Scanner::scan(Token_Value& value) {
    for (;;) {
        while (is_space(peek())) advance();
        token_start_ = here();
        const int c = peek();
        if (c == kEnd) return Token::end_of_input;
        // Comments are checked before punctuation, so a single '-' is returned as chMINUS only
        // when no second '-' follows it.
        if (c == '-' && peek(1) == '-') {
            // A comment runs to the end of the line, whatever it holds.
            // The end of the file ends a comment too: a last line need not end in a line feed.
            while (peek() != '\n' && peek() != kEnd) advance();
            continue;
        }
        // A word may begin with a digit. scan_word decides between number and name by checking
        // whether every character is a digit.
        if (is_letter(c) || is_digit(c) || c == '_') return scan_word(value);
        advance();
        switch (c) {
            case '{': return Token::chLCB;
            case '}': return Token::chRCB;
            case '(': return Token::chLPR;
            case ')': return Token::chRPR;
            case ';': return Token::chSEMI;
            case ',': return Token::chCOMMA;
            case '|': return Token::chBAR;
            case '-': return Token::chMINUS;
            case '.': {
                // Example: ".." gives tokDOTDOT, and "..." or any longer run of dots is consumed
                // whole as a single tokBADDOTDOT.
                size_t dots = 1;
                while (peek() == '.') advance(), ++dots;
                return dots == 1 ? Token::chDOT : dots == 2 ? Token::tokDOTDOT : Token::tokBADDOTDOT;
            }
            case ':': return scan_colon();
            case '=': return Token::tokBADIS;
            case '"': return scan_text(value);
            case '\'': return scan_quoted(value);
            case '#': {
                if (is_name_char(peek())) {
                    const Token directive = scan_directive(value);
                    // An unknown directive has already been reported, so scanning carries on with
                    // the next token.
                    if (directive == Token::end_of_input) continue;  // unknown, already reported
                    return directive;
                }
                // A '#' that is not followed by a name character is returned as chOTHER, and the
                // characters after it are scanned as usual.
                return Token::chOTHER;
            }
            default: return Token::chOTHER;
        }
    }
}

Token Scanner::scan_word(Token_Value& value) {
    const Source& source = sources_.back();
    const size_t begin = source.at;
    bool digits = true;
    // A word stops before "--", so in "ifIndex--note" the name is ifIndex and the rest is scanned
    // as a comment.
    while (is_name_char(peek()) && !(peek() == '-' && peek(1) == '-')) {
        digits = digits && is_digit(peek());
        advance();
    }
    const std::string_view word(source.text.data() + begin, source.at - begin);
    if (digits) {
        uint64_t number = 0;
        // Example: "4294967296" has ten digits and passes the length test, but the sum exceeds
        // kLargestNumber, so it is reported and becomes 1. An eleven-digit run is rejected on
        // length alone.
        bool too_big = word.size() > kLongestNumber;
        for (size_t i = 0; !too_big && i < word.size(); ++i) {
            number = number * 10 + static_cast<uint64_t>(word[i] - '0');
            too_big = number > kLargestNumber;
        }
        if (too_big) {
            diagnostics_.error(token_start_, msg::kNumberTooBig);
            number = 1;
        }
        value.number = static_cast<uint32_t>(number);
        return Token::tokNUMBER;
    }
    // Binary search, so kKeywords must be sorted by text in std::string_view order. Matching is
    // case-sensitive, and "1abc" is returned as a name.
    const auto keyword = std::lower_bound(std::begin(kKeywords), std::end(kKeywords), word,
                                          [](const Keyword& k, std::string_view w) { return k.text < w; });
    if (keyword != std::end(kKeywords) && keyword->text == word) {
        value.text = keyword->text;
        // The whole MACRO body, including its END, is consumed here, so next() never sees that END
        // and the module's BEGIN count is left unchanged.
        if (keyword->token == Token::kwMACRO) skip_macro_body();
        return keyword->token;
    }
    if (!keep(word, value.text)) return Token::end_of_input;
    return Token::tokNAME;
}

Token Scanner::scan_text(Token_Value& value) {
    const Source& source = sources_.back();
    const size_t begin = source.at;
    while (peek() != '"' && peek() != kEnd) advance();
    if (peek() == kEnd) {
        error(msg::kEofInString);
        // Clearing the count makes next() skip its own unexpected-end report for this file, so the
        // error is reported only once.
        sources_.back().open_modules = 0;  // the end is said
        return Token::end_of_input;
    }
    const std::string_view text(source.text.data() + begin, source.at - begin);
    advance();
    if (!keep(text, value.text)) return Token::end_of_input;
    return Token::tokSTRING;
}

Token Scanner::scan_quoted(Token_Value& value) {
    const Source& source = sources_.back();
    const size_t begin = source.at;
    while (peek() != '\'' && peek() != '\n' && peek() != kEnd) advance();
    if (peek() == kEnd) {
        error(msg::kEofInString);
        sources_.back().open_modules = 0;  // the end is said
        return Token::end_of_input;
    }
    if (peek() == '\n') {
        error(msg::kEolInString);
        return Token::tokBADSTR;
    }
    const std::string_view digits(source.text.data() + begin, source.at - begin);
    advance();
    const int kind = peek();
    if (kind == 'B' || kind == 'b') {
        advance();
        // An empty digit run passes all_of, so ''B is returned as a tokBSTR with empty text, and
        // likewise ''H as a tokHSTR.
        if (!std::all_of(digits.begin(), digits.end(), [](char d) { return d == '0' || d == '1'; })) {
            error(msg::kBadBinary);
            return Token::tokBADSTR;
        }
        if (!keep(digits, value.text)) return Token::end_of_input;
        return Token::tokBSTR;
    }
    if (kind == 'H' || kind == 'h') {
        advance();
        if (!std::all_of(digits.begin(), digits.end(), [](char d) { return is_hex(static_cast<unsigned char>(d)); })) {
            error(msg::kBadHex);
            return Token::tokBADSTR;
        }
        if (!keep(digits, value.text)) return Token::end_of_input;
        return Token::tokHSTR;
    }
    // Example: '0F' followed by anything other than B, b, H or h is reported. The quoted part is
    // consumed and the character after it is scanned next.
    error(msg::kNeedsBOrH);
    return Token::tokBADSTR;
}

// "::=" is the assignment; ":: =", ": :=", ": : =", "::" and ":=" are the
// bad assignment that the grammar reports; a lone ":" is a token of its own.
Token Scanner::scan_colon() {
    // The first ':' has already been consumed. ahead counts the blanks after it, which are
    // consumed only if an assignment form follows.
    size_t ahead = 0;
    bool blank = false;
    while (is_blank(peek(ahead))) ++ahead, blank = true;
    if (peek(ahead) == '=') {
        for (size_t i = 0; i <= ahead; ++i) advance();
        return Token::tokBADIS;
    }
    // A lone ':' leaves the following blanks unconsumed.
    if (peek(ahead) != ':') return Token::chOTHER;
    size_t after = ahead + 1;
    while (is_blank(peek(after))) ++after;
    if (peek(after) == '=') {
        blank = blank || after > ahead + 1;
        for (size_t i = 0; i <= after; ++i) advance();
        // Example: "::=" gives ahead 0 and after 1 with no blank, so three characters are consumed
        // and tokIS is returned. In ": : =" both gaps are blank, which gives tokBADIS.
        return blank ? Token::tokBADIS : Token::tokIS;
    }
    // "::" without '=' consumes the blanks and the second colon, and is returned as the bad
    // assignment.
    for (size_t i = 0; i <= ahead; ++i) advance();
    return Token::tokBADIS;
}

Token Scanner::scan_directive(Token_Value& value) {
    const Source& source = sources_.back();
    const size_t begin = source.at;
    while (is_name_char(peek())) advance();
    const std::string_view word(source.text.data() + begin, source.at - begin);
    // Linear, exact, case-sensitive match, so kDirectives needs no ordering. value.text views the
    // table's own text.
    for (const auto& directive : kDirectives) {
        if (directive.text == word) {
            value.text = directive.text;
            return directive.token;
        }
    }
    diagnostics_.error(token_start_, format(msg::kUnknownDirective, std::string(word).c_str()));
    // end_of_input here is only a signal to scan() that the directive was unknown and has been
    // reported; it never leaves scan().
    return Token::end_of_input;
}

// A MACRO definition's body (the SMI modules' own notation) runs to the next
// END; it is skipped here so that the grammar sees the definition as a whole.
void Scanner::skip_macro_body() {
    // Reaching the end of the text without END simply ends the skip, with no error. next() then
    // sees the end of the file.
    while (!at_end()) {
        const int c = peek();
        // Comments and quoted strings are skipped whole, so an END inside them does not end the
        // body.
        if (c == '-' && peek(1) == '-') {
            while (peek() != '\n' && !at_end()) advance();
        } else if (c == '"') {
            advance();
            while (peek() != '"' && !at_end()) advance();
            if (!at_end()) advance();
        } else if (is_letter(c)) {
            const Source& source = sources_.back();
            const size_t begin = source.at;
            while (is_name_char(peek()) && !(peek() == '-' && peek(1) == '-')) advance();
            // Only a whole word exactly "END" ends the body, and it is consumed. A digit-led word
            // is passed one character at a time.
            if (std::string_view(source.text.data() + begin, source.at - begin) == "END") return;
        } else {
            advance();
        }
    }
}

std::string_view token_name(Token token) {
    static constexpr std::string_view kNames[] = {
        "dirADDOPT",   "dirALIASMODULE", "dirALIASSYMBOL", "dirHELP",          "dirINCLUDE",  "dirPOPOPT",
        "dirPRINTOPT", "dirPUSHOPT",     "dirREMOVEOPT",   "kwACCESS",         "kwBEGIN",     "kwCOUNTER",
        "kwDEFINITIONS", "kwDEFVAL",     "kwDEPRECATED",   "kwDESCRIPTION",    "kwEND",       "kwENTERPRISE",
        "kwFROM",      "kwGAUGE",        "kwIDENTIFIER",   "kwIMPLIED",        "kwIMPORTS",   "kwINDEX",
        "kwINTEGER",   "kwIPADDRESS",    "kwMANDATORY",    "kwNETWORKADDRESS", "kwNOLENGTH",  "kwNOT_ACCESSIBLE",
        "kwNULL",      "kwOBJECT",       "kwOBJECT_TYPE",  "kwOBSOLETE",       "kwOCTET",     "kwOF",
        "kwOPAQUE",    "kwOPTIONAL",     "kwREAD_ONLY",    "kwREAD_WRITE",     "kwREFERENCE", "kwSEQUENCE",
        "kwSIZE",      "kwSMI",          "kwSTATUS",       "kwSTRING",         "kwSYNTAX",    "kwTIMETICKS",
        "kwTRAP_TYPE", "kwVARIABLES",    "kwWRITE_ONLY",   "chLCB",            "chRCB",       "chLPR",
        "chRPR",       "chSEMI",         "chCOMMA",        "chMINUS",          "chDOT",       "chOTHER",
        "tokDOTDOT",   "tokBADDOTDOT",   "tokIS",          "tokBADIS",         "tokBADSTR",   "tokNAME",
        "tokSTRING",   "tokNUMBER",      "tokBSTR",        "tokHSTR",          "tokIP",
        "kwAGENT_CAPABILITIES",
        "kwAUGMENTS",
        "kwBITS",
        "kwCONTACT_INFO",
        "kwCREATION_REQUIRES",
        "kwDISPLAY_HINT",
        "kwGROUP",
        "kwINCLUDES",
        "kwLAST_UPDATED",
        "kwMACRO",
        "kwMANDATORY_GROUPS",
        "kwMAX_ACCESS",
        "kwMIN_ACCESS",
        "kwMODULE",
        "kwMODULE_COMPLIANCE",
        "kwMODULE_IDENTITY",
        "kwNOTIFICATION_GROUP",
        "kwNOTIFICATION_TYPE",
        "kwNOTIFICATIONS",
        "kwOBJECT_GROUP",
        "kwOBJECT_IDENTITY",
        "kwOBJECTS",
        "kwORGANIZATION",
        "kwPRODUCT_RELEASE",
        "kwREVISION",
        "kwSUPPORTS",
        "kwTEXTUAL_CONVENTION",
        "kwUNITS",
        "kwVARIATION",
        "kwWRITE_SYNTAX",
        "chBAR",
    };
    // Only the count is checked, so the order of kNames must match the Token enumeration from
    // dirADDOPT to chBAR by hand.
    static_assert(std::size(kNames) == static_cast<size_t>(Token::chBAR) - static_cast<size_t>(Token::dirADDOPT) + 1);
    const int number = static_cast<int>(token);
    if (number >= static_cast<int>(Token::dirADDOPT) && number <= static_cast<int>(Token::chBAR))
        return kNames[number - static_cast<int>(Token::dirADDOPT)];
    // Any token outside that range, end_of_input among them, is named "end of input".
    return "end of input";
}

}  // namespace mibc
