// The grammar, the statement table and every parse message, script by script.
#include <gtest/gtest.h>

#include <memory_resource>
#include <string>
#include <vector>

#include "macro/macro_heap.h"
#include "macro/parser.h"

namespace {

// Everything one parse leaves behind, held in owning containers so it stays valid after parse()
// returns and its Program and Macro_Heap are destroyed.
struct Parsed {
    bool ok = false;
    std::string written;  // without the position lines
    std::string with_positions;
    // The statement table in order. A statement's index is what other rows' next and jump, and a
    // label's statement, refer to; -1 means none.
    std::vector<Statement> statements;
    std::vector<std::pair<std::string, int32_t>> labels;
};

// Each call builds its own heap, Program and Parser, so nothing from one script reaches the next.
// The results are copied out before those locals go.
Parsed parse(const std::string& script) {
    // 64 << 20 is 67,108,864 bytes. The size_t literal makes the shift happen at size_t width.
    Macro_Heap heap(size_t{64} << 20);
    Program program(&heap);
    Parsed parsed;
    // The lambda captures parsed by reference and only appends. Every message the parser writes,
    // the final verdict included, therefore lands in written in order.
    const Message_Sink sink = [&](std::string_view text) { parsed.written += text; };
    Parser parser(script, program, &sink);
    parsed.ok = parser.parse_script();
    parsed.with_positions = parsed.written;
    for (size_t at; (at = parsed.written.find("  at line ")) != std::string::npos;)
        parsed.written.erase(at, parsed.written.find('\n', at) + 1 - at);
    parsed.statements.assign(program.statements.begin(), program.statements.end());
    for (const Label_Entry& label : program.labels) parsed.labels.emplace_back(std::string(label.name), label.statement);
    return parsed;
}

constexpr const char* kOk = "File parsed successfully\n";
constexpr const char* kInvalid = "Invalid input file\n";

// One row of the statement table as plain numbers, so that expected tables can be written as brace
// lists such as {5, 4, 1}.
struct Table_Row {
    int32_t type, next, jump;
};

std::vector<Table_Row> rows_of(const Parsed& parsed) {
    std::vector<Table_Row> rows;
    for (const Statement& s : parsed.statements) rows.push_back({static_cast<int32_t>(s.type), s.next, s.jump});
    return rows;
}

// EXPECT_EQ on vectors of rows needs this. It is found by argument-dependent lookup because it
// sits in the same unnamed namespace as Table_Row.
bool operator==(const Table_Row& a, const Table_Row& b) { return a.type == b.type && a.next == b.next && a.jump == b.jump; }

// gtest calls PrintTo when a comparison fails, so a wrong row shows as {type,next,jump}.
void PrintTo(const Table_Row& row, std::ostream* os) { *os << "{" << row.type << "," << row.next << "," << row.jump << "}"; }

// In these cases type 1 is a declaration, 2 an assignment, 3 a call, 4 a label, 5 an if, 6 a while
// and 7 a goto. next links the statements of one block and is -1 at its end. jump is the first
// statement of the block, -1 if the block is empty. In the nested case the outer if (0) jumps to
// the inner if (1) and goes on to e = 3 (4). The inner if jumps to c = 1 (2), whose next is d = 2
// (3).
TEST(MacroParser, StatementTablesOfWellFormedScripts) {
    struct Case {
        const char* script;
        std::vector<Table_Row> rows;
    } cases[] = {
        {"int a; a = 1;", {{1, 1, -1}, {2, -1, -1}}},
        {"if (a < 1) begin end", {{5, -1, -1}}},
        {"while (a < 1) begin a = a + 1 end; out(\"x\")", {{6, 2, 1}, {2, -1, -1}, {3, -1, -1}}},
        {"if (a < 1) begin if (b > 2) begin c = 1; d = 2 end end; e = 3",
         {{5, 4, 1}, {5, -1, 2}, {2, 3, -1}, {2, -1, -1}, {2, -1, -1}}},
        {"label top; goto top", {{4, 1, -1}, {7, -1, -1}}},
        {"string s[20]", {{1, -1, -1}}},
        {"float f; f = 3.05", {{1, 1, -1}, {2, -1, -1}}},
        {"\n\tsetF ( ) ; check(1, \"a\\\"b\", x)\r\n", {{3, 1, -1}, {3, -1, -1}}},
        {"if (!(a < 1) && b >= 2 || c != d) begin end", {{5, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Parsed parsed = parse(c.script);
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.written, kOk);
        EXPECT_EQ(rows_of(parsed), c.rows);
    }
}

// Offsets are zero-based and end is one past the last character. The if starts at 6, the '\n', and
// ends at 19, just after the ')' at 18. Its range therefore covers the header and not its block.
TEST(MacroParser, StatementsKnowWhereTheirTextIs) {
    const Parsed parsed = parse("int a;\n  if (a < 1) begin a = 2 end");
    ASSERT_EQ(parsed.statements.size(), 3u);
    EXPECT_EQ(parsed.statements[0].start, 0);
    EXPECT_EQ(parsed.statements[0].end, 5);
    EXPECT_EQ(parsed.statements[1].start, 6);  // before the blanks of its first token
    EXPECT_EQ(parsed.statements[1].end, 19);   // after the condition's ")"
    EXPECT_EQ(parsed.statements[2].end, 31);
}

TEST(MacroParser, LabelsAreEnteredWithTheirStatement) {
    // a = 1 is statement 0, label one is 1, the if is 2 and label two is 3, inside the if's block.
    // Each label gets its own statement's index.
    const Parsed parsed = parse("a = 1; label one; if (a < 2) begin label two end");
    EXPECT_EQ(parsed.labels, (std::vector<std::pair<std::string, int32_t>>{{"one", 1}, {"two", 3}}));
    // A label inside a statement that fails is not kept.
    EXPECT_TRUE(parse("if (a < 2) begin label three; x = end").labels.empty());
}

// Each script fails on its first statement, so no row is recorded. An inner rule's message comes
// before that of the rule that called it, as in out(1,). The empty script writes nothing but the
// verdict.
TEST(MacroParser, EveryParseMessage) {
    struct Case {
        const char* script;
        const char* written;
    } cases[] = {
        {"out 1", "Missing open parenthesis in function call\n"},
        {"out(1,)", "Missing arglist following comma.\nBad argument list\n"},
        {"out(1", "Missing close parenthesis in function call\n"},
        {"if a", "Missing open parenthesis in if statement\n"},
        {"if (a) begin a = 1 end", "Bad logic expression in if statement.\n"},
        {"if (1 < 2 begin end", "Missing close parenthesis in if statement.\n"},
        {"if (1 < 2) a = 1", "Bad statement block in if statement\n"},
        {"if (1 < 2) begin a = 1", "Missing end for begin.\nBad statement block in if statement\n"},
        {"while a", "Missing open parenthesis in while statement\n"},
        {"while (a) begin end", "Bad logic expression in while statement.\n"},
        {"while (1 < 2 begin end", "Missing close parenthesis in while statement.\n"},
        {"while (1 < 2) end", "Bad statement block in while statement\n"},
        {"goto 5", "Badly formed goto statement\n"},
        {"label", "Badly formed label statement\n"},
        {"a 1", "Missing operator in assignment.\n"},
        {"a = ", "Bad expr in assignment.\n"},
        {"a = 1 +", "Bad expr in assignment.\n"},
        {"int 5", "Missing identifier for int declaration\n"},
        {"float while", "Missing identifier for float declaration\n"},
        {"string out", "Missing identifier for string declaration\n"},
        {"string s", "Missing open bracket for string declaration\n"},
        {"string s[", "Missing size for string declaration\n"},
        {"string s[x]", "Missing size for string declaration\n"},
        {"string s[5", "Missing close bracket for string declaration\n"},
        {"a = out", "Missing open parenthesis after function name.\nBad expr in assignment.\n"},
        {"a = out(1,)", "Missing arglist following comma.\nBad argument list in function call.\nBad expr in assignment.\n"},
        {"a = out(1", "Missing close parenthesis in function call.\nBad expr in assignment.\n"},
        {"a = ()", "Missing expression after open parenthesis in factor.\nBad expr in assignment.\n"},
        {"a = (1", "Missing close parenthesis in factor.\nBad expr in assignment.\n"},
        {"out(\"unterminated)", "Missing close parenthesis in function call\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Parsed parsed = parse(c.script);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.written, std::string(c.written) + kInvalid);
        EXPECT_TRUE(parsed.statements.empty());
    }
}

TEST(MacroParser, WhatFollowsTheStatementsEndsTheParse) {
    // The assignment before the stray '#' is kept, with next -1, but the text left over fails the
    // parse.
    Parsed parsed = parse("x = 2 # 3");
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.written, std::string("Parsing terminated before end of file.\n") + kInvalid);
    EXPECT_EQ(rows_of(parsed), (std::vector<Table_Row>{{2, -1, -1}}));

    // The statements before a failing one stay recorded, for the run.
    parsed = parse("a = 1; b = 2; c = = 3");
    EXPECT_EQ(parsed.written,
              std::string("Bad expr in assignment.\nParsing terminated before end of file.\n") + kInvalid);
    EXPECT_EQ(rows_of(parsed), (std::vector<Table_Row>{{2, 1, -1}, {2, -1, -1}}));
}

TEST(MacroParser, MessagesOnAPathALaterAlternativeReadsDoNotFailTheParse) {
    const std::string unclosed = "Missing close parenthesis in factor.\n";
    // The inner ( is first read as a parenthesised expression, which writes the factor message.
    // The condition is then read another way and succeeds, and that message stays in the text.
    Parsed parsed = parse("if ((a < 1)) begin end");
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.written, unclosed + kOk);
    // Tried as an expression, then as a parenthesised condition.
    parsed = parse("while (a < 1 && (b >= 2 || c != d)) begin end");
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.written, unclosed + kOk);
}

// A lone & or | is an error that ends the parse where it stands; it is
// not taken for the end of the script.
TEST(MacroParser, ALoneAmpersandFailsTheParseAtItsLine) {
    // "flags = 32768 " fills columns 1 to 14, so the & is at column 15. Columns count from 1 and
    // point at the offending character.
    const Parsed parsed = parse("int flags;\nflags = 32768 & 32;\nverdict(\"late\", 0)");
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.with_positions.find("Error in input file bad relational operator\nCharacter & consumed\n"
                                         "  at line 2, column 15\n"),
              std::string::npos)
        << parsed.with_positions;
    EXPECT_NE(parsed.with_positions.find("Parsing terminated before end of file.\n  at line 2, column 15\n"),
              std::string::npos)
        << parsed.with_positions;
    EXPECT_EQ(parsed.written.substr(parsed.written.size() - std::string(kInvalid).size()), kInvalid);
    const Parsed bar = parse("a = 1 | 2");
    EXPECT_FALSE(bar.ok);
    EXPECT_NE(bar.written.find("Character | consumed\n"), std::string::npos);
}

// Each parse message is followed, on a line of its own, by where the
// statement that failed begins.
TEST(MacroParser, ParseMessagesSayTheLineAndColumn) {
    const Parsed parsed = parse("int a;\n  a = 1;\n   if (1 < 2 begin end");
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.with_positions.find("Missing close parenthesis in if statement.\n  at line 3, column 4\n"),
              std::string::npos)
        << parsed.with_positions;
}

TEST(MacroParser, NestingHasALimit) {
    const std::string deep = "a = " + std::string(300, '(') + "1" + std::string(300, ')');
    const Parsed parsed = parse(deep);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.written.find("Statements or expressions nested too deeply.\n"), std::string::npos);

    std::string blocks;
    // 300 if blocks, each inside the last, closed by 300 ends. Deep blocks fail just as deep
    // parentheses do.
    for (int i = 0; i < 300; ++i) blocks += "if (1 < 2) begin ";
    for (int i = 0; i < 300; ++i) blocks += "end ";
    EXPECT_FALSE(parse(blocks).ok);
}

// 100,000 statements in one flat sequence must all parse and be recorded, while 300 levels of
// nesting fail.
TEST(MacroParser, AManyStatementScriptNeedsNoDeepStack) {
    std::string script;
    for (int i = 0; i < 100000; ++i) script += "a = 1;\n";
    const Parsed parsed = parse(script);
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.statements.size(), 100000u);
}

}  // namespace
