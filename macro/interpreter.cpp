/*
 * Runs a parsed macro program on a stack of frames, each holding a statement index and a flag
 * telling whether an if's body was entered. step runs the top frame's statement and replaces it
 * with the next one. For if and while it pushes the block's first statement, and for goto it
 * rebuilds the stack; a block frame left under its body takes control again when the body runs
 * out. Expressions and conditions are evaluated recursively from the program's pools. Variable
 * lookups are cached, and statements are recompiled after the script source changes. Value errors
 * are reported and counted; Macro_Stop ends the run.
 */
#include "macro/interpreter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <new>

#include "macro/macro_heap.h"
#include "macro/macro_stop.h"
#include "macro/macro_texts.h"
#include "macro/parser.h"
#include "macro/text_rules.h"
#include "quorvan.h"

namespace {

// Formats one integer into a message pattern. The buffer holds 95 characters, and snprintf cuts
// off anything longer.
std::string with_index(const char* format, int32_t index) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<int>(index));
    return text;
}

}  // namespace

Interpreter::Interpreter(Program& program, Script_Source& source, Macro_Engine& engine,
                         std::pmr::memory_resource* heap, Run_Limits limits, Run_Report& report)
    : program_(program),
      source_(source),
      engine_(engine),
      heap_(heap),
      limits_(limits),
      report_(report),
      symbols_(heap),
      stack_(heap),
      resolved_(heap),
      fresh_(heap) {}

Value Interpreter::make_int(int32_t v) {
    Value value(heap_);
    value.kind = Kind::integer;
    value.integer = v;
    return value;
}

Value Interpreter::make_float(float v) {
    Value value(heap_);
    value.kind = Kind::real;
    value.real = v;
    return value;
}

Value Interpreter::make_text(std::string_view v) {
    Value value(heap_);
    value.kind = Kind::text;
    value.text.assign(v);
    return value;
}

void Interpreter::run() {
    try {
        random_.seed(static_cast<unsigned>(std::time(nullptr) % 100));
        request_.protocol = QV_PROTOCOL_SNMP;
        request_.class_name = QV_CLASS_B;
        request_.community = "ORCHID";
        request_.address = 1;
        // Each label becomes a symbol whose size holds the index of the statement it marks, and
        // run_goto reads the target back from there.
        for (const Label_Entry& label : program_.labels) symbols_.at(symbols_.add(label.name, Kind::label), "").size = label.statement;
        // infile and outfile exist in every run as text variables, with a declared size of 5.
        for (const char* name : {"infile", "outfile"}) symbols_.at(symbols_.add(name, Kind::text), "").size = 5;
        // In resolved_, -1 marks a pooled name that has not been looked up yet. In fresh_, 1 means
        // that statement's compiled form matches the current script text.
        resolved_.assign(program_.pool.names.size(), -1);
        fresh_.assign(program_.statements.size(), 1);
        // An empty program leaves the stack empty, so the loop never runs and the run counts as
        // completed.
        if (!program_.statements.empty()) stack_.push_back({0, false});
        while (!stack_.empty()) {
            // The stop request and the step budget are checked before each statement, and a budget
            // of 0 means no limit. With a budget of 3, the fourth statement is never run.
            if (engine_.stop_requested()) throw Macro_Stop(macro_text::kStationStopping);
            if (limits_.step_budget != 0 && report_.steps >= limits_.step_budget)
                throw Macro_Stop(macro_text::step_budget_used(limits_.step_budget));
            // A changed script marks every statement stale, so compiled() recompiles each one when
            // it is next reached.
            if (source_.reload_if_changed()) std::fill(fresh_.begin(), fresh_.end(), 0);
            step();
            ++report_.steps;
        }
        report_.completed = true;
    } catch (const Macro_Stop& stop) {
        say(stop.what());
        // The station going away is no fault of the script's.
        if (std::string_view(stop.what()) != macro_text::kStationStopping) say_where();
        say(macro_text::kStopped);
    } catch (const std::bad_alloc&) {
        // Running out of heap memory ends the run with its own message and no position.
        say(macro_text::kHeapExhausted);
    }
}

// A run-time error that lets the run go on: said with where it happened,
// and counted, so that the run is not taken for a clean one.
void Interpreter::complain(std::string_view message) {
    say(message);
    say_where();
    ++report_.runtime_errors;
}

void Interpreter::say_where() {
    if (stack_.empty()) return;
    const auto at = static_cast<size_t>(stack_.back().statement);
    // An index out of range, or a statement with a negative start, gives no position line.
    if (at >= program_.statements.size() || program_.statements[at].start < 0) return;
    say(position_line(source_.text(), static_cast<size_t>(program_.statements[at].start)));
}

const Statement& Interpreter::statement(int32_t index, const char* missing) const {
    if (index < 0 || static_cast<size_t>(index) >= program_.statements.size())
        throw Macro_Stop(with_index(missing, index));
    return program_.statements[static_cast<size_t>(index)];
}

const Compiled& Interpreter::compiled(int32_t index) {
    const auto at = static_cast<size_t>(index);
    if (fresh_[at] == 0) {
        // The script file changed: the statement is read again where it began.
        const Statement& s = program_.statements[at];
        Parser parser(source_.text(), program_, nullptr);
        Compiled c;
        // compile_at reads the statement again from its old start offset with its old type. If the
        // text there no longer parses as that type, the run stops.
        if (!parser.compile_at(s.start, s.type, c))
            throw Macro_Stop(macro_text::statement_changed(index));
        program_.compiled[at] = c;
        fresh_[at] = 1;
        // Recompiling may add names to the pool, so the cache grows to match and the new entries
        // start unresolved.
        resolved_.resize(program_.pool.names.size(), -1);
    }
    return program_.compiled[at];
}

void Interpreter::continue_after(int32_t at) {
    // The current frame is replaced by its successor. At the end of a block (next is -1) nothing
    // is pushed, and the if or while frame below runs again.
    stack_.pop_back();
    const int32_t next = statement(at, macro_text::kNoStatementNext).next;
    if (next != -1) stack_.push_back({next, false});
}

void Interpreter::step() {
    const int32_t at = stack_.back().statement;
    const Statement& s = statement(at, macro_text::kNoStatementType);
    const Compiled& c = compiled(at);
    switch (s.type) {
        case Statement_Type::declaration:
            declare(c);
            continue_after(at);
            break;
        case Statement_Type::assignment: {
            const Value value = evaluate(c.expr);
            assign(symbols_.at(variable_index(c.name), macro_text::kNoSymbolSet), value);
            continue_after(at);
            break;
        }
        case Statement_Type::call:
            evaluate(c.expr);
            continue_after(at);
            break;
        case Statement_Type::label:
            continue_after(at);
            break;
        case Statement_Type::if_:
            // An if is tested only on its first visit. When its body ends, control returns to this
            // frame with entered set, and it moves on. An empty body (jump is -1) still marks the
            // if as entered, so the next step continues after it.
            if (!stack_.back().entered && test(c.cond)) {
                stack_.back().entered = true;
                const int32_t jump = statement(at, macro_text::kNoStatementJump).jump;
                if (jump != -1) stack_.push_back({jump, false});
            } else {
                continue_after(at);
            }
            break;
        case Statement_Type::while_:
            // A while frame never uses its entered flag, so each return from its body tests the
            // condition again, and that is what makes it loop.
            if (test(c.cond)) {
                const int32_t jump = statement(at, macro_text::kNoStatementJump).jump;
                if (jump != -1) stack_.push_back({jump, false});
            } else {
                continue_after(at);
            }
            break;
        case Statement_Type::goto_:
            run_goto(c, at);
            break;
    }
}

// Leaves the blocks that hold the goto but not the label and enters those
// that hold the label but not the goto, as if they had been entered.
void Interpreter::run_goto(const Compiled& c, int32_t at) {
    const std::pmr::string& name = program_.pool.names[static_cast<size_t>(c.name)];
    const int32_t index = symbols_.find(name);
    if (index < 0) {
        // The missing label is counted as a run-time error before it ends the run.
        complain(macro_text::kLookupMissing);
        throw Macro_Stop(macro_text::no_such_label(name));
    }
    const Symbol& label = symbols_.at(index, macro_text::kNoSymbolOff);
    if (label.kind != Kind::label)
        throw Macro_Stop(macro_text::not_a_label(name));
    const int32_t target = label.size;
    // The target is checked before the goto's frame is popped, so for an invalid target say_where
    // still finds the goto on the stack.
    statement(target, macro_text::kNoStatementStart);
    stack_.pop_back();

    const auto count = static_cast<int32_t>(program_.statements.size());
    std::vector<int32_t> open;  // ends of the blocks around the statement looked at
    // Statements are scanned in order, while open keeps the last statement index of each block
    // around k; blocks that end before k are closed first.
    for (int32_t k = 0; k < count; ++k) {
        while (!open.empty() && open.back() < k) open.pop_back();
        const Statement& s = program_.statements[static_cast<size_t>(k)];
        if ((s.type != Statement_Type::if_ && s.type != Statement_Type::while_) || s.jump == -1) continue;
        const int32_t enclosing_end = open.empty() ? count - 1 : open.back();
        const int32_t first = s.jump;
        // A block with no following statement runs to the end of the block around it, or of the
        // program. For example, an if at 3 with jump 4 and next 8 covers statements 4 to 7.
        const int32_t last = s.next == -1 ? enclosing_end : s.next - 1;
        const bool holds_goto = first <= at && at <= last;
        const bool holds_label = first <= target && target <= last;
        // With the goto at 5 and the label at 10, the block of the if at 3 holds only the goto, so
        // its frame is removed, searching from the top of the stack.
        if (holds_goto && !holds_label) {
            for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
                if (it->statement == k) {
                    // std::next(it).base() is the forward iterator to the very element that it
                    // refers to.
                    stack_.erase(std::next(it).base());
                    break;
                }
            }
        } else if (holds_label && !holds_goto) {
            // Blocks are met outermost first, so their frames stack in nesting order. Setting
            // entered makes an if go on after its body, while a while tests its condition again.
            stack_.push_back({k, true});
        }
        open.push_back(last);
    }
    stack_.push_back({target, false});
}

void Interpreter::declare(const Compiled& c) {
    Symbol& symbol = symbols_.at(symbols_.add(program_.pool.names[static_cast<size_t>(c.name)], c.declared),
                                 macro_text::kNoSymbolSet);
    // Only text variables take the declared size.
    if (c.declared == Kind::text) symbol.size = c.size;
}

int32_t Interpreter::variable_index(int32_t name) {
    const auto at = static_cast<size_t>(name);
    // Once found, a name's symbol index is reused without another lookup. A label found under the
    // name stops the run and is never cached.
    if (resolved_[at] >= 0) return resolved_[at];
    const std::pmr::string& identifier = program_.pool.names[at];
    const int32_t index = symbols_.find(identifier);
    if (index < 0) {
        complain(macro_text::kLookupMissing);
        throw Macro_Stop(macro_text::never_declared(identifier));
    }
    if (symbols_.at(index, macro_text::kNoSymbolType).kind == Kind::label)
        throw Macro_Stop(macro_text::not_a_variable(identifier));
    resolved_[at] = index;
    return index;
}

void Interpreter::assign(Symbol& variable, const Value& value) {
    // none, the kind of a call with no result, counts as a number here.
    const bool numeric_value = value.kind == Kind::integer || value.kind == Kind::real || value.kind == Kind::none;
    switch (variable.kind) {
        case Kind::text:
            if (numeric_value) {
                complain(macro_text::kNumericToString);
                return;
            }
            variable.text = value.text;
            // The text takes what room it needs; the declared size only grows.
            if (variable.text.size() + 1 > static_cast<size_t>(std::max(variable.size, 0)))
                variable.size = static_cast<int32_t>(
                    std::min<size_t>(variable.text.size() + 1, std::numeric_limits<int32_t>::max()));
            return;
        case Kind::integer:
            // A mismatched assignment is reported and skipped, so the variable keeps its old
            // value.
            if (!numeric_value) {
                complain(macro_text::kStringToNumeric);
                return;
            }
            // A real assigned to an integer variable goes through truncate_to_int.
            variable.integer = value.kind == Kind::real ? truncate_to_int(value.real) : value.integer;
            return;
        case Kind::real:
            if (!numeric_value) {
                complain(macro_text::kStringToNumeric);
                return;
            }
            variable.real = value.kind == Kind::real ? value.real : static_cast<float>(value.integer);
            return;
        default:
            // Labels and any other kinds cannot be assigned to, and trying ends the run.
            throw Macro_Stop(macro_text::kNoSymbolSet);
    }
}

Value Interpreter::evaluate(int32_t index) {
    const Expr& e = program_.pool.exprs[static_cast<size_t>(index)];
    switch (e.kind) {
        case Expr_Kind::integer:
            return make_int(e.integer);
        case Expr_Kind::real:
            return make_float(e.real);
        case Expr_Kind::variable: {
            const Symbol& s = symbols_.at(variable_index(e.name), macro_text::kNoSymbolType);
            if (s.kind == Kind::integer) return make_int(s.integer);
            if (s.kind == Kind::real) return make_float(s.real);
            // Any kind that is neither integer nor real is read as its text.
            return make_text(s.text);
        }
        case Expr_Kind::negate: {
            Value v = evaluate(e.child);
            // A real changes sign, and a text is reported and returned unchanged. An integer is
            // negated modulo 2^32 through unsigned arithmetic, so the smallest int32_t stays as it
            // is.
            if (v.kind == Kind::real)
                v.real = -v.real;
            else if (v.kind == Kind::text)
                complain(macro_text::kNegateString);
            else
                v.integer = static_cast<int32_t>(0u - static_cast<uint32_t>(v.integer));
            return v;
        }
        case Expr_Kind::term:
            return chain(e, macro_text::kStringInTerm);
        case Expr_Kind::sum:
            return chain(e, macro_text::kStringInExpression);
        case Expr_Kind::call: {
            Value v = call(e);
            if (v.kind == Kind::none) v.kind = Kind::integer;  // a function without a result counts as 0
            return v;
        }
    }
    return make_int(0);
}

// A chain of * and / (or + and -) from left to right. A text may not take
// part: as the first operand it is the chain's value and the rest is
// dropped; later it is dropped.
Value Interpreter::chain(const Expr& e, const char* string_message) {
    const auto first = static_cast<size_t>(e.first);
    // Every operand is evaluated even when its value is dropped, so its calls still happen. For
    // example, "a" + 1 + 2 complains once and gives "a", while 1 + "a" + 2 complains and gives 3.
    Value acc = evaluate(program_.pool.operands[first].expr);
    const bool text_first = acc.kind == Kind::text;
    if (text_first) complain(string_message);
    for (size_t i = first + 1; i < first + static_cast<size_t>(e.count); ++i) {
        const Operand operand = program_.pool.operands[i];
        const Value v = evaluate(operand.expr);
        if (text_first) continue;
        if (v.kind == Kind::text) {
            complain(string_message);
            continue;
        }
        arithmetic(acc, operand.op, v);
    }
    return acc;
}

void Interpreter::arithmetic(Value& acc, char op, const Value& operand) {
    // Two operands without a real are combined as unsigned 32-bit values, so overflow wraps:
    // 2147483647 + 1 gives -2147483648.
    if (acc.kind != Kind::real && operand.kind != Kind::real) {
        const auto a = static_cast<uint32_t>(acc.integer);
        auto b = static_cast<uint32_t>(operand.integer);
        uint32_t r = 0;
        switch (op) {
            case '+': r = a + b; break;
            case '-': r = a - b; break;
            case '*': r = a * b; break;
            default: {
                // Division by zero is reported and the divisor becomes 1, so 7 / 0 gives 7.
                if (b == 0) {
                    complain(macro_text::kDivisionByZero);
                    b = 1;
                }
                const auto x = static_cast<int32_t>(a);
                const auto y = static_cast<int32_t>(b);
                // The one quotient that does not fit wraps, as the other operations do.
                r = (x == std::numeric_limits<int32_t>::min() && y == -1) ? a : static_cast<uint32_t>(x / y);
                break;
            }
        }
        acc.kind = Kind::integer;
        acc.integer = static_cast<int32_t>(r);
        return;
    }
    // Otherwise both operands are widened to long double, and the result is stored through
    // to_float, which makes the accumulator a real.
    const long double x = acc.kind == Kind::real ? acc.real : acc.integer;
    long double y = operand.kind == Kind::real ? operand.real : operand.integer;
    long double r = 0;
    switch (op) {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        default:
            if (y == 0) {
                complain(macro_text::kDivisionByZero);
                // A zero real divisor becomes 0.1 and a zero integer divisor becomes 1, so 5.0 /
                // 0.0 gives 50 and 5.0 / 0 gives 5.
                y = operand.kind == Kind::real ? 0.1L : 1.0L;
            }
            r = x / y;
            break;
    }
    acc.kind = Kind::real;
    acc.real = to_float(r);
}

bool Interpreter::test(int32_t index) {
    const Cond c = program_.pool.conds[static_cast<size_t>(index)];
    switch (c.kind) {
        case Cond_Kind::any: {
            // test is called before the result is combined, so every child is evaluated, with its
            // calls and complaints, even after the outcome is already known.
            bool result = false;
            for (int32_t i = 0; i < c.count; ++i)
                result = test(program_.pool.cond_children[static_cast<size_t>(c.first + i)]) || result;
            return result;
        }
        case Cond_Kind::all: {
            bool result = true;
            for (int32_t i = 0; i < c.count; ++i)
                result = test(program_.pool.cond_children[static_cast<size_t>(c.first + i)]) && result;
            return result;
        }
        case Cond_Kind::negation:
            return !test(c.child);
        case Cond_Kind::relation:
            return compare(c);
    }
    return false;
}

bool Interpreter::compare(const Cond& c) {
    const Value l = evaluate(c.lhs);
    const Value r = evaluate(c.rhs);
    int sign = 0;
    if (l.kind == Kind::text && r.kind == Kind::text) {
        // Texts compare byte by byte in string_view order, so "B" is less than "a" and "ab" is
        // less than "abc".
        const int order = std::string_view(l.text).compare(std::string_view(r.text));
        sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    } else if (l.kind == Kind::text || r.kind == Kind::text) {
        complain(macro_text::kCompareStringNumeric);
        // A text compared with a number is reported, and the relation is false whatever its
        // operator.
        return false;
    } else if (l.kind != Kind::real && r.kind != Kind::real) {
        // Integers and none values compare exactly, without any conversion.
        sign = l.integer < r.integer ? -1 : l.integer > r.integer ? 1 : 0;
    } else {
        // Mixed integer and real operands compare as long double, which holds every int32_t and
        // float value exactly.
        const long double x = l.kind == Kind::real ? l.real : l.integer;
        const long double y = r.kind == Kind::real ? r.real : r.integer;
        // With a NaN on either side, every relation except not-equal is false.
        if (!(x < y) && !(x > y) && !(x == y)) return c.op == Relop::not_equal;  // NaN
        sign = x < y ? -1 : x > y ? 1 : 0;
    }
    switch (c.op) {
        case Relop::less: return sign < 0;
        case Relop::less_equal: return sign <= 0;
        case Relop::greater_equal: return sign >= 0;
        case Relop::greater: return sign > 0;
        case Relop::equal: return sign == 0;
        case Relop::not_equal: return sign != 0;
    }
    return false;
}
