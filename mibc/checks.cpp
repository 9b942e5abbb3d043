// The checks that need a whole module (names are resolved at its END, so a
// definition may use a name defined further down) or the whole compile.
#include <algorithm>
#include <cctype>
#include <string>

#include "mibc/base_modules.h"
#include "mibc/compile_context.h"
#include "mibc/messages.h"
#include "mibc/mosy_writer.h"

namespace mibc {

namespace {

// An owned copy of a view, so that c_str() hands format a terminated string.
std::string text(std::string_view view) { return std::string(view); }

// Objects are told apart by their resolved syntax alone: SEQUENCE OF makes a table, a named
// SEQUENCE makes a row, and any other object is a leaf, including one whose syntax failed to
// resolve.
bool is_table(const Item& item) { return item.kind == Item_Kind::object && item.syntax.kind == Syntax_Kind::sequence_of; }
bool is_row(const Item& item) { return item.kind == Item_Kind::object && item.syntax.kind == Syntax_Kind::sequence; }
bool is_leaf(const Item& item) { return item.kind == Item_Kind::object && !is_table(item) && !is_row(item); }
// Only these four kinds take a place in the OID tree; an imported name, a convention, a sequence
// or a trap is never registered and cannot serve as a parent.
bool has_oid(const Item& item) {
    return item.kind == Item_Kind::oid_item || item.kind == Item_Kind::object || item.kind == Item_Kind::notification ||
           item.kind == Item_Kind::conformance;
}
// False when the name is shorter than the ending; a name equal to the ending counts, so "Table"
// itself ends with "Table".
bool ends_with(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// optional passes only when optional_allowed is set; a status outside these five always fails.
bool status_ok(Status status, bool optional_allowed) {
    return status == Status::mandatory || status == Status::deprecated || status == Status::obsolete ||
           status == Status::current || (status == Status::optional && optional_allowed);
}

// A size or range bound given as binary or hex digits, as a number.
bool convert(Bound& bound, Compile_Context& ctx, const Source_Position& at) {
    // A decimal bound needs nothing. Binary or hex digits are turned into a value once and the
    // form is set to number, so a later call on the same bound returns here at once.
    if (bound.form == Number_Form::number) return true;
    const bool binary = bound.form == Number_Form::binary;
    // An empty digit string is reported, and the bound is left unconverted for the caller to drop.
    if (bound.digits.empty()) {
        ctx.error_at(at, binary ? msg::kEmptyBinary : msg::kEmptyHex);
        return false;
    }
    std::string_view digits = bound.digits;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > (binary ? 32u : 8u)) {
        ctx.error_at(at, binary ? msg::kLongBinary : msg::kLongHex);
        return false;
    }
    uint32_t value = 0;
    for (const char c : digits) {
        // A decimal digit gives its own value and a letter a to f gives 10 to 15 in either case;
        // each binary digit shifts the value by one bit and each hex digit by four, so hex "1F"
        // gives (1 << 4) | 15 = 31.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = binary ? (value << 1) | static_cast<uint32_t>(digit) : (value << 4) | static_cast<uint32_t>(digit);
    }
    bound.value = value;
    bound.form = Number_Form::number;
    return true;
}

// The signed value of a range bound, for comparing.
int64_t signed_value(const Bound& bound) {
    // Bounds keep sign and magnitude apart; the magnitude is widened to 64 bits before it is
    // negated, so negating any 32-bit magnitude cannot overflow.
    return bound.negative ? -static_cast<int64_t>(bound.value) : static_cast<int64_t>(bound.value);
}

// Two syntaxes agree when both bounds are sizes or both are ranges and each end has the same
// signed value; the form the digits were written in is not compared.
bool same_bounds(const Syntax& a, const Syntax& b) {
    return a.bound == b.bound && signed_value(a.low) == signed_value(b.low) && signed_value(a.high) == signed_value(b.high);
}

}  // namespace

// Gives the item a name in the module stands for: its own item, the item an import points at, or
// the item another module registered first, and kNone when the name is unknown here. mark_used
// flags the name and an import's target, which the unused-import and unused-convention warnings
// read; checks that only probe pass false.
int Compile_Context::lookup(int module, std::string_view name, bool mark_used) {
    const int found = model.modules[static_cast<size_t>(module)].names.find(name);
    if (found == kNone) return kNone;
    Item& item = model.items[static_cast<size_t>(found)];
    if (mark_used) item.used = true;
    int target = found;
    if (item.kind == Item_Kind::imported) {
        // An import whose target is kNone gives kNone, though its own entry has already been
        // flagged used.
        target = item.target;
        if (target != kNone && mark_used) model.items[static_cast<size_t>(target)].used = true;
    }
    // An item that another module registered first stands for that one.
    if (target != kNone && model.items[static_cast<size_t>(target)].kind != Item_Kind::imported &&
        model.items[static_cast<size_t>(target)].target != kNone)
        target = model.items[static_cast<size_t>(target)].target;
    return target;
}

namespace {

// The SMIv2 types that modules import from SNMPv2-SMI by name.
Syntax_Kind smi_type(std::string_view name) {
    // UInteger32 is read as Unsigned32. Any other name gives bad, which resolve_syntax takes to
    // mean that the SMI item names no type.
    if (name == "Integer32") return Syntax_Kind::integer32;
    if (name == "Unsigned32" || name == "UInteger32") return Syntax_Kind::unsigned32;
    if (name == "Counter32") return Syntax_Kind::counter32;
    if (name == "Gauge32") return Syntax_Kind::gauge32;
    if (name == "Counter64") return Syntax_Kind::counter64;
    if (name == "IpAddress") return Syntax_Kind::ip_address;
    if (name == "TimeTicks") return Syntax_Kind::time_ticks;
    if (name == "Opaque") return Syntax_Kind::opaque;
    if (name == "Counter") return Syntax_Kind::counter;
    if (name == "Gauge") return Syntax_Kind::gauge;
    return Syntax_Kind::bad;
}

// The kinds that take a range, never a size; check_bounds refuses any bound on a kind outside this
// list, OCTET STRING and Opaque, such as Counter32 or TimeTicks.
bool is_integer(Syntax_Kind kind) {
    return kind == Syntax_Kind::integer || kind == Syntax_Kind::integer32 || kind == Syntax_Kind::unsigned32 ||
           kind == Syntax_Kind::gauge32;
}

}  // namespace

// Follows a chain of conventions down to the syntax it rests on. The walk takes at most as many
// steps as there are items, so a loop of conventions ends, and a convention with no resolved index
// stops it; in either case the result may itself still be of kind convention.
const Syntax& Compile_Context::base_syntax(const Syntax& syntax) const {
    const Syntax* at = &syntax;
    for (size_t steps = 0; at->kind == Syntax_Kind::convention && steps < model.items.size(); ++steps) {
        const auto index = at->convention;
        if (index == kNone) break;
        at = &model.items[static_cast<size_t>(index)].syntax;
    }
    return *at;
}

// Runs the whole-module checks once the module's END is read. The order matters: syntaxes are
// resolved first so that rows and tables are known, sequence users are gathered from the resolved
// syntaxes, registration comes before the object checks that read parents and the registered flag,
// and unused imports are reported last, after every lookup that could mark one used.
void Compile_Context::end_module() {
    // A second call, such as the one finish makes, does nothing once the module is closed.
    if (!in_module_) return;
    in_module_ = false;
    const int module = current_module();
    resolve_module(module);
    // Who uses each sequence: tables and rows of this module (sequences are not imported).
    sequence_users_.clear();
    // Users are gathered in the module's order, which check_objects and row_of_sequence rely on to
    // pick the first row that uses a sequence.
    for (const int index : module_items_) {
        const Item& item = model.items[static_cast<size_t>(index)];
        if (item.kind != Item_Kind::object) continue;
        const int sequence = sequence_of(item);
        if (sequence != kNone) sequence_users_[sequence].push_back(index);
    }
    check_registration(module);
    check_objects(module);
    check_sequences(module);
    check_traps(module);
    check_smiv2_references(module);
    if (!options.has(kNoUnusedWarnings)) {
        for (const int index : module_items_) {
            const Item& item = model.items[static_cast<size_t>(index)];
            if (item.kind == Item_Kind::imported && !item.used)
                warning_at(item.at, format(msg::kImportedNotUsed, text(item.name).c_str()));
        }
    }
}

// Type names become conventions, rows or errors; bounds are checked against the type.
void Compile_Context::resolve_syntax(int module, Syntax& syntax, bool for_object) {
    // Only a named type and SEQUENCE OF need resolving; a syntax written as a keyword goes
    // straight to the bound checks at the end.
    if (syntax.kind == Syntax_Kind::type_name) {
        int found = lookup(module, syntax.name, true);
        // The fallback looks only in SNMPv2-TC's own name table, and only when that module has
        // been read; a find there does not follow that module's imports.
        if (found == kNone && model.modules[static_cast<size_t>(module)].smiv2) {
            // Some published modules use SNMPv2-TC's conventions without importing them.
            const auto tc = model.module_names.find("SNMPv2-TC");
            if (tc != model.module_names.end()) found = model.modules[static_cast<size_t>(tc->second)].names.find(syntax.name);
            if (found != kNone) {
                warning_at(syntax.at, format(msg::kTcNotImported, text(syntax.name).c_str()));
                // Marked used by hand, since the fallback bypasses lookup, so that the convention
                // draws no unused warning.
                model.items[static_cast<size_t>(found)].used = true;
            }
        }
        const Item* item = found == kNone ? nullptr : &model.items[static_cast<size_t>(found)];
        if (item == nullptr) {
            error_at(syntax.at, format(msg::kSyntaxUnknown, text(syntax.name).c_str()));
            syntax.kind = Syntax_Kind::bad;
        } else if (item->kind == Item_Kind::convention) {
            syntax.kind = Syntax_Kind::convention;
            syntax.convention = found;
        } else if (item->kind == Item_Kind::smi && smi_type(item->name) != Syntax_Kind::bad) {
            syntax.kind = smi_type(item->name);
        } else if (item->kind == Item_Kind::sequence && for_object) {
            syntax.kind = Syntax_Kind::sequence;
        } else if (item->kind == Item_Kind::object || item->kind == Item_Kind::oid_item) {
            error_at(syntax.at, format(msg::kObjectAsSyntax, text(syntax.name).c_str()));
            syntax.kind = Syntax_Kind::bad;
        } else {
            error_at(syntax.at, format(msg::kSyntaxUnknown, text(syntax.name).c_str()));
            syntax.kind = Syntax_Kind::bad;
        }
    } else if (syntax.kind == Syntax_Kind::sequence_of) {
        // SEQUENCE OF keeps its kind when the name resolves to a sequence, which is what makes
        // is_table see a table; on failure the kind becomes bad and the object counts as a leaf,
        // which check_objects then reports.
        const int found = lookup(module, syntax.name, true);
        if (found == kNone) {
            error_at(syntax.at, format(msg::kSequenceUndefined, text(syntax.name).c_str()));
            syntax.kind = Syntax_Kind::bad;
        } else if (model.items[static_cast<size_t>(found)].kind != Item_Kind::sequence) {
            error_at(syntax.at, format(msg::kNotSequenceName, text(syntax.name).c_str()));
            syntax.kind = Syntax_Kind::bad;
        }
        syntax.bound = Bound_Kind::none;  // reported by the grammar
    }
    // Every syntax passes through here, keyword or named; check_bounds returns at once for an
    // unbounded or bad one.
    check_bounds(syntax);
}

// Each problem is reported once and the bound dropped, so later checks such as member syntax and
// index bounds see an unbounded syntax rather than raising a second error. When all rules pass,
// the syntax's own bound digits are left converted to numbers.
void Compile_Context::check_bounds(Syntax& syntax) {
    if (syntax.bound == Bound_Kind::none || syntax.kind == Syntax_Kind::bad) return;
    const Source_Position at = syntax.at;
    auto drop = [&] { syntax.bound = Bound_Kind::none; };
    if (syntax.kind == Syntax_Kind::sequence) {
        error_at(at, format(msg::kSizeOnSequence, text(syntax.name).c_str()));
        return drop();
    }
    Syntax_Kind kind = syntax.kind;
    // A refinement of a convention is checked against the convention's own bound, or the bound of
    // the syntax it rests on when the convention has none. For a convention of SIZE (0..255), SIZE
    // (0..64) passes, SIZE (0..300) is refused as narrowing, and a range on it is refused as a
    // bound of the wrong kind.
    if (kind == Syntax_Kind::convention) {
        const Syntax& base = base_syntax(syntax);
        const Item& convention = model.items[static_cast<size_t>(syntax.convention)];
        const Syntax& own = convention.syntax.bound != Bound_Kind::none ? convention.syntax : base;
        if (own.bound != Bound_Kind::none) {
            // A refinement of a convention's size or range must stay within it (RFC 2578, 9).
            Syntax given = syntax;
            // The copy is converted so that its limits compare as numbers; the syntax's own bound
            // is converted further down.
            if (own.bound != given.bound || !convert(given.low, *this, at) || !convert(given.high, *this, at)) {
                error_at(at, format(msg::kSizeOnSizedTc, text(syntax.name).c_str()));
                return drop();
            }
            if (signed_value(given.low) < signed_value(own.low) || signed_value(given.high) > signed_value(own.high)) {
                error_at(at, format(msg::kTcNarrowing, text(syntax.name).c_str()));
                return drop();
            }
        }
        // From here the rules of the underlying type apply, so a convention over OCTET STRING
        // takes a size and one over INTEGER a range.
        kind = base.kind;
    }
    const bool size = syntax.bound == Bound_Kind::size;
    // OCTET STRING and Opaque take only a size, the integer kinds only a range, and every other
    // kind no bound at all; INTEGER (SIZE (1..4)), for one, is refused by the next test.
    if (kind == Syntax_Kind::octet_string && !size) {
        error_at(at, msg::kOctetNeedsSize);
        return drop();
    }
    if (is_integer(kind) && size) {
        error_at(at, msg::kIntegerNeedsRange);
        return drop();
    }
    if (kind == Syntax_Kind::opaque && !size) {
        error_at(at, msg::kOpaqueNeedsSize);
        return drop();
    }
    if (kind != Syntax_Kind::octet_string && !is_integer(kind) && kind != Syntax_Kind::opaque) {
        error_at(at, msg::kNoSizeAllowed);
        return drop();
    }
    // convert has already reported a bad digit string; the bound is only dropped here.
    if (!convert(syntax.low, *this, at) || !convert(syntax.high, *this, at)) return drop();
    if (size) {
        // Sizes compare unsigned, and a size of zero to zero is refused unless the syntax is
        // marked single.
        if (syntax.low.value > syntax.high.value) {
            error_at(at, msg::kSizeOrder);
            return drop();
        }
        if (!syntax.single && syntax.low.value == 0 && syntax.high.value == 0) {
            error_at(at, msg::kSizeZero);
            return drop();
        }
    } else if (signed_value(syntax.low) > signed_value(syntax.high)) {
        error_at(at, msg::kRangeOrder);
        return drop();
    }
}

// The SMI type a syntax keyword stands for, which the module imports.
static std::string_view smi_name(Syntax_Kind kind) {
    switch (kind) {
        case Syntax_Kind::counter: return "Counter";
        case Syntax_Kind::gauge: return "Gauge";
        case Syntax_Kind::ip_address: return "IpAddress";
        case Syntax_Kind::network_address: return "NetworkAddress";
        case Syntax_Kind::time_ticks: return "TimeTicks";
        case Syntax_Kind::opaque: return "Opaque";
        default: return {};
    }
}

// Marks used the SMI names that the module's items need without spelling them as imports, the
// macros and type keywords, so their imports draw no unused warning; then resolves the syntax of
// each object, convention and sequence member. smi_used makes each SMI name a single lookup per
// module.
void Compile_Context::resolve_module(int module) {
    std::vector<std::string_view> smi_used;  // looked up once per module
    const auto use_smi = [&](std::string_view name) {
        if (name.empty() || std::find(smi_used.begin(), smi_used.end(), name) != smi_used.end()) return;
        smi_used.push_back(name);
        lookup(module, name, true);
    };
    for (const int index : module_items_) {
        Item& item = model.items[static_cast<size_t>(index)];
        if (item.kind == Item_Kind::object) use_smi("OBJECT-TYPE");
        if (item.kind == Item_Kind::trap) use_smi("TRAP-TYPE");
        // item.macro may be empty, which use_smi skips like a repeat.
        use_smi(item.macro);
        use_smi(smi_name(item.syntax.kind));
        for (const Member& member : item.members) use_smi(smi_name(member.syntax.kind));
        for (const Index_Item& entry : item.index) use_smi(smi_name(entry.syntax.kind));
        if (item.kind == Item_Kind::object || item.kind == Item_Kind::convention) {
            Syntax syntax = item.syntax;
            // for_object is true only for objects, the one case where a named SEQUENCE is a valid
            // syntax.
            resolve_syntax(module, syntax, item.kind == Item_Kind::object);
            model.items[static_cast<size_t>(index)].syntax = syntax;
            // A convention over SEQUENCE OF or NULL is reported, but its resolved syntax is still
            // stored.
            if (item.kind == Item_Kind::convention &&
                (syntax.kind == Syntax_Kind::sequence_of || syntax.kind == Syntax_Kind::null))
                error_at(item.at, format(msg::kTcSyntax));
        } else if (item.kind == Item_Kind::sequence) {
            std::vector<Member> members = item.members;
            for (Member& member : members) {
                // Members whose syntax is marked not_used are left unresolved; check_member_syntax
                // passes over them as well.
                if (member.syntax.kind == Syntax_Kind::not_used) continue;
                resolve_syntax(module, member.syntax, false);
                // SEQUENCE OF passes resolve_syntax for a member, so a table type given as a
                // column's type is caught here.
                if (member.syntax.kind == Syntax_Kind::sequence_of)
                    error_at(member.at, format(msg::kMemberType, text(member.name).c_str()));
            }
            model.items[static_cast<size_t>(index)].members = std::move(members);
        }
    }
}

// Published modules register the same node under the same name more than
// once (two FDDI modules both define fddi under transmission; RFC1213-MIB and
// SNMPv2-MIB both define system; the SMI modules and OID values with named
// arcs restate the top of the tree): such an item is the one registered
// first. A module that registers a name again under a parent it imports from
// the module that registered it is still a clash.
void Compile_Context::merge_same_registrations(int module) {
    // Runs before this module registers anything, so registered_names_ holds only names of earlier
    // modules. An item merged here gets a target and check_registration skips it; one that is not
    // merged is left for check_registration to report.
    for (const int index : module_items_) {
        Item& item = model.items[static_cast<size_t>(index)];
        if (item.kind != Item_Kind::oid_item && item.kind != Item_Kind::object) continue;
        const int named = registered_names_.find(item.name);
        if (named == kNone) continue;
        const Item& other = model.items[static_cast<size_t>(named)];
        int parent = kNone;
        // An item with no parent name is a root; a parent that cannot be resolved is left for
        // check_registration to report, and is not marked used here since the merge may not
        // happen.
        if (!item.parent_name.empty()) {
            parent = lookup(module, item.parent_name, false);
            if (parent == kNone) continue;
        }
        // Only an item of the same kind, under the same resolved parent, with the same number is
        // merged.
        if (other.kind != item.kind || other.parent != parent || other.number != item.number) continue;
        const auto module_name = [&](int of) { return model.modules[static_cast<size_t>(of)].name; };
        // The parent as written in this module, before imports and merges are followed.
        const int written_parent = item.parent_name.empty() ? kNone : model.modules[static_cast<size_t>(module)].names.find(item.parent_name);
        const bool parent_from_other = written_parent != kNone &&
                                       model.items[static_cast<size_t>(written_parent)].kind == Item_Kind::imported &&
                                       model.items[static_cast<size_t>(written_parent)].from_module == module_name(other.module);
        // Merging is allowed when either item is implicit, when either module is a base module, or
        // when the item has a parent that is not imported from the module that registered the
        // name; a root item needs one of the first three.
        const bool allowed = item.implicit || other.implicit || is_base_module(module_name(other.module)) ||
                             is_base_module(module_name(item.module)) || (parent != kNone && !parent_from_other);
        if (!allowed) continue;
        // The parent is marked used only now that the item is merged, since a merged item no
        // longer passes through check_registration's own lookup of its parent.
        if (parent != kNone) lookup(module, item.parent_name, true);
        item.target = named;
    }
}

// A second name for a node of an SMI module ("null" for zeroDotZero), and
// conformance statements of two modules at one place, make no second node.
bool Compile_Context::tolerated_second_name(const Item& item, const Item& other) const {
    const bool statements = (item.kind == Item_Kind::conformance || item.kind == Item_Kind::notification) &&
                            item.module != other.module;
    const bool smi_node = item.kind == Item_Kind::oid_item && other.kind == Item_Kind::oid_item &&
                          is_base_module(model.modules[static_cast<size_t>(other.module)].name);
    return statements || smi_node;
}

// Renames an SMIv2 item whose name another module has already registered at a different place; an
// item of the same module, or one with the same number under a parent of the same OID, keeps its
// name. made_names_ keeps the text that was made.
void Compile_Context::qualify_local_name(Item& item, int parent) {
    const int named = registered_names_.find(item.name);
    if (named == kNone) return;
    const Item& other = model.items[static_cast<size_t>(named)];
    if (other.module == item.module || (other.number == item.number && same_oid(other.parent, parent))) return;
    // An SMIv2 module's names are its own: another module's node of that name
    // elsewhere (IEEE8021-TC-MIB's ieee802dot1 under lan-man-stds, lldp's
    // under iso8802) is another node, which the tree tells by its module:
    // MODULE::name.
    made_names_.push_back(text(model.modules[static_cast<size_t>(item.module)].name) + "::" + text(item.name));
    // After the rename, check_registration's name check finds no earlier item unless the same
    // qualified name was registered before.
    item.name = made_names_.back();
}

// The message names both items, adding the other's module when the two differ.
std::string Compile_Context::same_registration(const Item& item, const Item& other) const {
    if (other.module == item.module) return format(msg::kSameRegistration, text(other.name).c_str(), text(item.name).c_str());
    return format(msg::kSameRegistrationFrom, text(item.name).c_str(), text(other.name).c_str(),
                  text(model.modules[static_cast<size_t>(other.module)].name).c_str());
}

// Conformance statements and notifications share a place with a node without being one;
// check_depth skips them too.
bool Compile_Context::makes_node(const Item& item) {
    return item.kind != Item_Kind::conformance && item.kind != Item_Kind::notification;
}

// Two items have the same OID when their chains of parents meet with equal numbers at every step,
// either at one item or by both reaching the root together. A different number, or one chain
// reaching the root first, means different OIDs; after kMaxOidDepth steps the answer is no.
bool Compile_Context::same_oid(int a, int b) const {
    for (size_t depth = 0; depth < kMaxOidDepth; ++depth) {
        if (a == b) return true;
        if (a == kNone || b == kNone) return false;
        const Item& one = model.items[static_cast<size_t>(a)];
        const Item& two = model.items[static_cast<size_t>(b)];
        if (one.number != two.number) return false;
        a = one.parent;
        b = two.parent;
    }
    return false;
}

// Both are plain OID items and the module being checked is SMIv2; the earlier item's module does
// not matter.
bool Compile_Context::second_smiv2_name(const Item& item, const Item& other) const {
    return item.kind == Item_Kind::oid_item && other.kind == Item_Kind::oid_item &&
           model.modules[static_cast<size_t>(item.module)].smiv2;
}

// Places each OID-bearing item of the module in the tree: its parent is resolved, its name and its
// parent-and-number place are checked against every earlier registration, and it is appended to
// the parent's children or to the roots. An item that ends with a target is no node of its own,
// one with a clash stays out of the tree; afterwards cycles of parents are found and cut.
void Compile_Context::check_registration(int module) {
    merge_same_registrations(module);
    const bool smiv2 = model.modules[static_cast<size_t>(module)].smiv2;
    for (const int index : module_items_) {
        Item& item = model.items[static_cast<size_t>(index)];
        if (!has_oid(item)) continue;
        if (item.target != kNone) continue;  // registered by another module
        if (item.parent_name == item.name) {
            error_at(item.at, format(msg::kDefinesItself, text(item.name).c_str()));
            continue;
        }
        int parent = kNone;
        if (!item.parent_name.empty()) {
            // Marked used here, so that a parent import counts as used by the child it names.
            parent = lookup(module, item.parent_name, true);
            if (parent == kNone) {
                // The message tells a parent that some module read so far defines, but this one
                // cannot see, from one that no module defines.
                const bool elsewhere = std::any_of(model.modules.begin(), model.modules.end(), [&](const Module& m) {
                    return m.names.contains(item.parent_name);
                });
                error_at(item.at, format(elsewhere ? msg::kComponentUndefinedHere : msg::kComponentUndefined,
                                         text(item.parent_name).c_str()));
                continue;
            }
            const Item& parent_item = model.items[static_cast<size_t>(parent)];
            if (!has_oid(parent_item)) {
                error_at(item.at, format(msg::kParentNotOid, text(item.parent_name).c_str(), text(item.name).c_str()));
                continue;
            }
            // SMIv2 modules name instances too ({ sysUpTime 0 }).
            if (item.kind == Item_Kind::oid_item && parent_item.kind != Item_Kind::oid_item &&
                !model.modules[static_cast<size_t>(module)].smiv2)
                error_at(item.at, format(msg::kOidUnderOid, text(item.name).c_str()));
        }
        // Roots go in the model's top-level list, every other item in its parent's children.
        std::vector<int>& siblings = parent == kNone ? model.roots : model.items[static_cast<size_t>(parent)].children;
        bool clash = false;
        // The place key puts the parent's index plus one in the high 32 bits and the arc number in
        // the low 32, so each parent and number pair has its own key: parent 4 with number 3 gives
        // (5 << 32) | 3.
        const uint64_t place = (static_cast<uint64_t>(static_cast<uint32_t>(parent + 1)) << 32) | item.number;
        // Messages call the top of the tree OID_tree_Root.
        const std::string_view parent_name = parent == kNone ? std::string_view("OID_tree_Root")
                                                             : model.items[static_cast<size_t>(parent)].name;
        // Renamed before the name checks, so a renamed item meets no earlier item under its old
        // name.
        if (smiv2) qualify_local_name(item, parent);
        // registered_names_ now holds this module's earlier items as well as other modules'.
        if (const int named = registered_names_.find(item.name); named != kNone) {
            // The same name registered by another module.
            const Item& other = model.items[static_cast<size_t>(named)];
            const std::string other_module = text(model.modules[static_cast<size_t>(other.module)].name);
            // Same name and number under parents that are different items with one OID: both
            // parents name the same node.
            if (other.parent != parent && other.number == item.number && smiv2 && same_oid(other.parent, parent)) {
                // One arc under two names ({ iso std(0) iso8802(8802) ieee802dot1(1) }
                // beside lan-man-stds): one node, and a warning.
                const std::string other_parent = text(model.items[static_cast<size_t>(other.parent)].name);
                warning_at(item.at, format(msg::kOtherParentModule, text(item.name).c_str(), other_parent.c_str(),
                                           other_module.c_str(), text(parent_name).c_str()));
                item.target = named;
                continue;
            }
            // Same name under a parent with a different OID: a clash.
            if (other.parent != parent) {
                const std::string other_parent =
                    other.parent == kNone ? "OID_tree_Root" : text(model.items[static_cast<size_t>(other.parent)].name);
                error_at(item.at, format(msg::kOtherParentModule, text(item.name).c_str(), other_parent.c_str(),
                                         other_module.c_str(), text(parent_name).c_str()));
            } else if (other.number != item.number) {
                error_at(item.at, format(msg::kComponentRenumbered, text(item.name).c_str(),
                                         static_cast<unsigned long>(other.number), static_cast<unsigned long>(item.number)));
            } else if (smiv2 && item.implicit) {
                item.target = named;  // an arc two modules name alike in their OID values: one node
                continue;
            } else {
                error_at(item.at, format(msg::kSiblingSameName, text(item.name).c_str(), other_module.c_str()));
            }
            // A clash keeps the item out of the tree.
            clash = true;
        } else if (const auto taken = registered_numbers_.find(place);
                   taken != registered_numbers_.end() && model.items[static_cast<size_t>(taken->second)].unnamed) {
            // An arc that an OID value passed through without a name: this item is that arc.
            Item& arc = model.items[static_cast<size_t>(taken->second)];
            // The named item takes over the unnamed arc's children, its place key and its slot
            // among the siblings, moved to the end until order_children sorts them; the arc leaves
            // the tree with its target set to this item.
            for (const int child : arc.children) model.items[static_cast<size_t>(child)].parent = index;
            item.children = std::move(arc.children);
            arc.children.clear();
            arc.registered = false;
            arc.target = index;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), taken->second), siblings.end());
            // The place key is updated in place, and the common tail below, which would enter it
            // again, is skipped.
            taken->second = index;
            item.parent = parent;
            item.registered = true;
            siblings.push_back(index);
            registered_names_.insert(item.name, index);
            continue;
        } else if (const auto taken = registered_numbers_.find(place);
                   taken != registered_numbers_.end() && tolerated_second_name(item, model.items[static_cast<size_t>(taken->second)])) {
            // A tolerated second name is the earlier node, with no message.
            item.target = taken->second;
            continue;
        } else if (const auto taken = registered_numbers_.find(place);
                   taken != registered_numbers_.end() && second_smiv2_name(item, model.items[static_cast<size_t>(taken->second)])) {
            // SMIv2 modules give a node a second name (ISDN-MIB's isdnMibConformance for
            // isdnMibTrapPrefix): one node under its first name, and a warning.
            warning_at(item.at, same_registration(item, model.items[static_cast<size_t>(taken->second)]));
            item.target = taken->second;
            continue;
        } else if (const auto taken = registered_numbers_.find(place);
                   taken != registered_numbers_.end() && smiv2 &&
                   makes_node(item) != makes_node(model.items[static_cast<size_t>(taken->second)])) {
            // A conformance statement at a node's OID (INT-SERV-MIB's intSrvIfAttribGroup
            // where INT-SERV-GUARANTEED-MIB puts a table): the node is the only one in
            // the tree; a warning.
            const Item& other = model.items[static_cast<size_t>(taken->second)];
            warning_at(item.at, same_registration(item, other));
            // Both items go on to be registered below; the place key moves to this item only when
            // the earlier one is a statement, so later items at this place meet the node.
            if (!makes_node(other)) taken->second = index;
        } else if (const auto taken = registered_numbers_.find(place); taken != registered_numbers_.end()) {
            // Any other second item at a taken place clashes.
            error_at(item.at, same_registration(item, model.items[static_cast<size_t>(taken->second)]));
            clash = true;
        }
        // The common tail: record the parent and registration, append to the siblings, and enter
        // the place and the name.
        if (clash) continue;
        item.parent = parent;
        item.registered = true;
        siblings.push_back(index);
        registered_numbers_.emplace(place, index);
        registered_names_.insert(item.name, index);
    }
    // A chain of parents that comes back to where it started never reaches
    // the root. Each item is walked once: a walk stops at an item already
    // known to end somewhere.
    // Items of earlier modules keep their state: their registration is final.
    enum : uint8_t { kUnknown, kWalking, kDone };
    // The vector is only ever resized up, so states set for earlier modules are kept and new items
    // start as unknown.
    std::vector<uint8_t>& state = walk_state_;
    state.resize(model.items.size(), kUnknown);
    std::vector<int> path;
    for (const int index : module_items_) {
        path.clear();
        int at = index;
        // The walk climbs while items are registered and unvisited; it ends at the root, at an
        // unregistered item, at a finished item, or at one on its own path.
        while (at != kNone && state[static_cast<size_t>(at)] == kUnknown &&
               model.items[static_cast<size_t>(at)].registered) {
            state[static_cast<size_t>(at)] = kWalking;
            path.push_back(at);
            at = model.items[static_cast<size_t>(at)].parent;
        }
        // For a under b, b under c and c under a, the walk from a gives the path a, b, c and then
        // meets a in walking state, so all three are reported and cut.
        if (at != kNone && state[static_cast<size_t>(at)] == kWalking) {
            // The walk came back to itself: from there on the path is a cycle.
            const auto first = std::find(path.begin(), path.end(), at);
            for (auto member = first; member != path.end(); ++member)
                error_at(model.items[static_cast<size_t>(*member)].at,
                         format(msg::kCircular, text(model.items[static_cast<size_t>(*member)].name).c_str()));
            for (auto member = first; member != path.end(); ++member) {
                // Cut the cycle out of the tree so that nothing walks it.
                Item& item = model.items[static_cast<size_t>(*member)];
                // Every cycle member is registered, so its parent index is valid here.
                auto& children = model.items[static_cast<size_t>(item.parent)].children;
                children.erase(std::remove(children.begin(), children.end(), *member), children.end());
                item.registered = false;
                item.parent = kNone;
            }
        }
        // Every item walked, cut or not, is marked done, so no later walk climbs it again.
        for (const int walked : path) state[static_cast<size_t>(walked)] = kDone;
    }
}

// The sequence an object's SEQUENCE or SEQUENCE OF syntax names, found in the object's own module
// without marking anything used; an import is followed once, so an unresolved import gives kNone.
int Compile_Context::sequence_of(const Item& object) const {
    if (object.syntax.kind != Syntax_Kind::sequence && object.syntax.kind != Syntax_Kind::sequence_of) return kNone;
    int index = model.modules[static_cast<size_t>(object.module)].names.find(object.syntax.name);
    if (index == kNone) return kNone;
    const Item& item = model.items[static_cast<size_t>(index)];
    if (item.kind == Item_Kind::imported) index = item.target;
    return index;
}

// Member names are matched exactly; no sequence means no members.
bool Compile_Context::in_sequence(int sequence, std::string_view name) const {
    if (sequence == kNone) return false;
    const auto& members = model.items[static_cast<size_t>(sequence)].members;
    return std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.name == name; });
}

// Checks each object the module registered itself as a table, a row or a leaf: its placement under
// the right kind of parent, naming, access, status, INDEX and default value. The three options are
// read once for the whole module.
void Compile_Context::check_objects(int) {
    const bool check_access = !options.has(kNoAccessChecks);
    const bool optional_ok = options.has(kOptionalStatus);
    const bool naming = !options.has(kNoNamingWarnings);
    for (const int index : module_items_) {
        Item& item = model.items[static_cast<size_t>(index)];
        if (item.kind != Item_Kind::object || item.target != kNone) continue;  // checked where first registered
        const std::string name = text(item.name);
        const Item* parent = item.parent == kNone ? nullptr : &model.items[static_cast<size_t>(item.parent)];
        if (is_table(item)) {
            // A registered table must sit directly under a plain OID item.
            if (item.registered && (parent == nullptr || parent->kind != Item_Kind::oid_item))
                error_at(item.at, format(msg::kTableUnderOid, name.c_str()));
            if (naming && !ends_with(item.name, "Table")) warning_at(item.at, format(msg::kTableName, name.c_str()));
            // A table needs a row among its registered children.
            const bool has_row = std::any_of(item.children.begin(), item.children.end(), [&](int child) {
                return is_row(model.items[static_cast<size_t>(child)]);
            });
            if (!has_row) error_at(item.at, format(msg::kTableNoRow, name.c_str()));
            if (check_access && item.access != Access::not_accessible)
                error_at(item.at, format(msg::kTableAccess, name.c_str()));
            if (!status_ok(item.status, optional_ok)) error_at(item.at, format(msg::kTableStatus, name.c_str()));
            // An INDEX on the table rather than its row: SMIv2 modules that do it
            // (BEGEMOT-SNMPD) are read, with a warning; the row's INDEX is the one used.
            if (item.has_index && model.modules[static_cast<size_t>(item.module)].smiv2)
                warning_at(item.at, format(msg::kTableIndex, name.c_str()));
            else if (item.has_index)
                error_at(item.at, format(msg::kTableIndex, name.c_str()));
            if (item.default_value.kind != Value_Kind::none) error_at(item.at, format(msg::kTableDefval, name.c_str()));
            continue;
        }
        if (is_row(item)) {
            // The augmented row's index is copied in first, so the INDEX check below sees
            // has_index set.
            if (!item.augments.empty()) resolve_augments(item);
            const bool entry = ends_with(item.name, "Entry");
            if (naming && !entry) warning_at(item.at, format(msg::kRowName, name.c_str()));
            const int sequence = sequence_of(item);
            if (item.registered && (parent == nullptr || !is_table(*parent))) {
                error_at(item.at, format(msg::kRowNoTable, name.c_str()));
            } else if (parent != nullptr) {
                // The prefix is the row name without its last five characters, "Entry": for
                // ifEntry under ifTable it is "if", which must also begin the table's name.
                const size_t prefix = item.name.size() >= 5 ? item.name.size() - 5 : 0;
                if (naming && entry && parent->name.size() > 5 &&
                    item.name.substr(0, prefix) != parent->name.substr(0, std::min(prefix, parent->name.size())))
                    warning_at(item.at, format(msg::kRowPrefix, text(parent->name).c_str(), name.c_str()));
                // The row and its table must name the same sequence, as SEQUENCE OF IfEntry on the
                // table and IfEntry on the row do.
                if (sequence_of(*parent) != sequence)
                    error_at(item.at, format(msg::kRowTableSequence, name.c_str(), text(parent->name).c_str()));
            }
            // The row's sequence is expected to be its name with the first letter upper case:
            // ifEntry gives IfEntry.
            std::string expected = name;
            if (!expected.empty()) expected[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[0])));
            if (naming && item.syntax.name != expected)
                warning_at(item.at, format(msg::kRowSequenceName, text(item.syntax.name).c_str(), name.c_str()));
            // The first row of the module that uses this sequence.
            if (sequence != kNone) {
                for (const int other_index : sequence_users_[sequence]) {
                    const Item& other = model.items[static_cast<size_t>(other_index)];
                    if (&other == &item) break;
                    if (is_row(other)) {
                        error_at(item.at, format(msg::kRowSequenceUsed, name.c_str(), text(item.syntax.name).c_str(),
                                                 text(other.name).c_str()));
                        break;
                    }
                }
            }
            if (check_access && item.access != Access::not_accessible)
                error_at(item.at, format(msg::kRowAccess, name.c_str()));
            if (!status_ok(item.status, optional_ok)) error_at(item.at, format(msg::kRowStatus, name.c_str()));
            if (!item.has_index) error_at(item.at, format(msg::kRowNoIndex, name.c_str()));
            if (item.default_value.kind != Value_Kind::none) error_at(item.at, format(msg::kRowDefval, name.c_str()));
            // An augmenting row takes the other row's index, whose names are that module's.
            if (item.augments.empty()) check_index(item, true);
            continue;
        }
        // A leaf.
        if (item.syntax.kind == Syntax_Kind::bad || item.syntax.kind == Syntax_Kind::not_used) {
            error_at(item.at, format(msg::kLeafSyntax, name.c_str()));
            continue;
        }
        // A column must be listed in its row's sequence; any other registered leaf must sit under
        // a plain OID item.
        if (item.registered && parent != nullptr && is_row(*parent)) {
            if (!in_sequence(sequence_of(*parent), item.name))
                error_at(item.at, format(msg::kLeafNotInSequence, name.c_str(), text(parent->name).c_str()));
        } else if (item.registered && (parent == nullptr || parent->kind != Item_Kind::oid_item)) {
            error_at(item.at, format(msg::kLeafRegistration, name.c_str()));
        }
        // With kMissingSizes set, a string or Opaque with no size and a plain INTEGER with no
        // range, on the object or on its base syntax, draw a warning; Integer32 and the other
        // integer kinds do not.
        if (options.has(kMissingSizes)) {
            const Syntax& base = base_syntax(item.syntax);
            const bool bounded = item.syntax.bound != Bound_Kind::none || base.bound != Bound_Kind::none;
            if ((base.kind == Syntax_Kind::octet_string || base.kind == Syntax_Kind::opaque) && !bounded)
                warning_at(item.at, format(msg::kShouldHaveSize, name.c_str()));
            if (base.kind == Syntax_Kind::integer && !bounded)
                warning_at(item.at, format(msg::kShouldHaveRange, name.c_str()));
        }
        const bool smiv2 = model.modules[static_cast<size_t>(item.module)].smiv2;
        // SMIv2 adds read-create, not-accessible and accessible-for-notify to read-only and
        // read-write; any other access is an error.
        const bool smiv2_access = smiv2 && (item.access == Access::read_create || item.access == Access::not_accessible ||
                                            item.access == Access::accessible_for_notify);
        if (check_access && item.access != Access::read_only && item.access != Access::read_write && !smiv2_access)
            error_at(item.at, format(msg::kLeafAccess, name.c_str()));
        if (!status_ok(item.status, optional_ok)) error_at(item.at, format(msg::kLeafStatus, name.c_str()));
        // An INDEX on a leaf is refused unless kIndexOnLeaves is set, and even then refused on a
        // column; otherwise its entries are checked as a leaf's.
        if (item.has_index) {
            if (!options.has(kIndexOnLeaves))
                error_at(item.at, format(msg::kLeafIndex, name.c_str()));
            else if (parent != nullptr && is_row(*parent))
                error_at(item.at, format(msg::kLeafIndexInSequence, name.c_str()));
            else
                check_index(item, false);
        }
        check_default(item);
    }
}

// The augmented row is looked up from the row's own module and must itself be a row; on success
// its index list is copied, so every later check on this row sees that index.
void Compile_Context::resolve_augments(Item& row) {
    const int found = lookup(row.module, row.augments, true);
    const Item* base = found == kNone ? nullptr : &model.items[static_cast<size_t>(found)];
    if (base == nullptr) {
        error_at(row.at, format(msg::kReferencedUndefined, text(row.augments).c_str()));
    } else if (!is_row(*base)) {
        error_at(row.at, format(msg::kAugmentsNotRow, text(row.name).c_str(), text(row.augments).c_str()));
    } else {
        row.index = base->index;
        row.has_index = true;
    }
}

// A notification's objects and an OBJECT-GROUP's members must resolve to objects, and a
// NOTIFICATION-GROUP's members to notifications; conformance items of any other macro are skipped,
// and each bad name is reported at the item that lists it.
void Compile_Context::check_smiv2_references(int module) {
    for (const int index : module_items_) {
        const Item& item = model.items[static_cast<size_t>(index)];
        const bool notification = item.kind == Item_Kind::notification;
        const bool object_group = item.kind == Item_Kind::conformance && item.macro == "OBJECT-GROUP";
        const bool notification_group = item.kind == Item_Kind::conformance && item.macro == "NOTIFICATION-GROUP";
        if (!notification && !object_group && !notification_group) continue;
        const std::string name = text(item.name);
        for (const auto member : item.variables) {
            const int found = lookup(module, member, true);
            const Item* target = found == kNone ? nullptr : &model.items[static_cast<size_t>(found)];
            if (notification_group) {
                if (target == nullptr || target->kind != Item_Kind::notification)
                    error_at(item.at, format(msg::kGroupNotification, text(member).c_str(), name.c_str()));
            } else if (target == nullptr || target->kind != Item_Kind::object) {
                error_at(item.at, format(notification ? msg::kNotificationObject : msg::kGroupMember,
                                         text(member).c_str(), name.c_str()));
            }
        }
    }
}

// Checks an INDEX list entry by entry. Typed entries have only their no_length flag checked; a
// named entry must be a leaf object for a row, while for a leaf any name but an object passes.
// Options add membership in the sequence, read-only access and bounds.
void Compile_Context::check_index(Item& object, bool row) {
    const std::string name = text(object.name);
    const int sequence = sequence_of(object);
    for (size_t i = 0; i < object.index.size(); ++i) {
        const Index_Item& entry = object.index[i];
        const bool last = i + 1 == object.index.size();
        if (entry.kind != Index_Kind::name) {
            // A no_length entry is accepted only as the last of the list.
            if (entry.no_length && !last) {
                const bool octets = entry.kind == Index_Kind::octet_string;
                if (row)
                    error_at(object.at, format(octets ? msg::kRowNolengthOctets : msg::kRowNolengthOid, name.c_str()));
                else
                    error_at(object.at, format(octets ? msg::kLeafNolengthOctets : msg::kLeafNolengthOid, name.c_str()));
            }
            continue;
        }
        const std::string item_name = text(entry.name);
        const int found = lookup(object.module, entry.name, true);
        const Item* item = found == kNone ? nullptr : &model.items[static_cast<size_t>(found)];
        if (!row) {
            if (item != nullptr && item->kind == Item_Kind::object)
                error_at(entry.at, format(msg::kLeafIndexObject, name.c_str(), item_name.c_str()));
            continue;
        }
        // A row's index must name a leaf object: a table, a row, an OID value or an unknown name
        // is refused.
        if (item == nullptr || !is_leaf(*item)) {
            error_at(entry.at, format(msg::kIndexNotObject, name.c_str(), item_name.c_str()));
            continue;
        }
        if (options.has(kIndexInSequence) && !in_sequence(sequence, entry.name))
            error_at(entry.at, format(msg::kIndexNotInSequence, name.c_str(), item_name.c_str()));
        if (options.has(kIndexReadOnly) && item->access != Access::read_only)
            error_at(entry.at, format(msg::kIndexReadOnly, name.c_str(), item_name.c_str()));
        // SMIv2 modules give an index column a DEFVAL (DSMON-MIB): a warning there.
        if (item->default_value.kind != Value_Kind::none) {
            const std::string finding = format(msg::kIndexDefval, name.c_str(), item_name.c_str());
            if (model.modules[static_cast<size_t>(object.module)].smiv2)
                warning_at(entry.at, finding);
            else
                error_at(entry.at, finding);
        }
        const Syntax& base = base_syntax(item->syntax);
        const bool bounded = item->syntax.bound != Bound_Kind::none || base.bound != Bound_Kind::none;
        // The bounds looked at are the item's own, or its base syntax's when it has none.
        const Syntax& bounds = item->syntax.bound != Bound_Kind::none ? item->syntax : base;
        if (options.has(kIndexBounds)) {
            // With kIndexBounds, a plain INTEGER index needs a range whose low end is not
            // negative, and an OCTET STRING a size: INTEGER (-1..10) is refused, INTEGER (1..10)
            // passes.
            if (base.kind == Syntax_Kind::integer && (!bounded || bounds.low.negative))
                error_at(entry.at, format(msg::kIndexRange, name.c_str(), item_name.c_str()));
            if (base.kind == Syntax_Kind::octet_string && !bounded)
                error_at(entry.at, format(msg::kIndexSize, name.c_str(), item_name.c_str()));
        }
        if (entry.no_length) {
            // no_length fits only OCTET STRING and OBJECT IDENTIFIER entries, and only the last
            // one; a wrong type is reported before position.
            if (base.kind != Syntax_Kind::octet_string && base.kind != Syntax_Kind::object_identifier)
                error_at(entry.at, format(msg::kIndexNolengthType, name.c_str(), item_name.c_str()));
            else if (!last)
                error_at(entry.at, format(msg::kIndexNolengthLast, name.c_str(), item_name.c_str()));
        }
    }
}

// Picks at most one finding from the base syntax's kind and the value's kind. The finding is an
// error, or a warning for a zero counter default and for an SMIv2 OID name that does not resolve;
// after either, the default is cleared so nothing later sees it.
void Compile_Context::check_default(Item& object) {
    Default_Value& value = object.default_value;
    if (value.kind == Value_Kind::none) return;
    const std::string name = text(object.name);
    const Syntax& base = base_syntax(object.syntax);
    const Value_Kind kind = value.kind;
    // Numeric defaults include binary and hex strings as well as decimal numbers.
    const bool numeric = kind == Value_Kind::number || kind == Value_Kind::negative_number ||
                         kind == Value_Kind::binary || kind == Value_Kind::hex;
    const char* finding = nullptr;
    bool warning = false;
    switch (base.kind) {
        case Syntax_Kind::integer:
        case Syntax_Kind::integer32:
        case Syntax_Kind::unsigned32:
        case Syntax_Kind::gauge32:
            if (!numeric) finding = msg::kDefvalType;
            break;
        case Syntax_Kind::bits:
            // A BITS default must be of kind bit_names or oid; the names themselves are not
            // checked against the type.
            if (kind != Value_Kind::bit_names && kind != Value_Kind::oid) finding = msg::kDefvalType;
            break;
        case Syntax_Kind::enumerated:
            // In SMIv2 a numeric default must equal a non-negative value of the enumeration: with
            // up(1) and down(2), DEFVAL { 2 } passes and { 3 } is invalid.
            if (kind == Value_Kind::number && model.modules[static_cast<size_t>(object.module)].smiv2 &&
                base.enumeration != kNone) {
                // Published SMIv2 modules give an enumeration's default by number too.
                const auto& items = model.enumerations[static_cast<size_t>(base.enumeration)];
                if (std::none_of(items.begin(), items.end(),
                                 [&](const Enum_Item& e) { return !e.negative && e.value == value.number; }))
                    finding = msg::kDefvalInvalid;
            } else if (kind != Value_Kind::name) {
                finding = msg::kDefvalType;
            } else if (base.enumeration != kNone) {
                const auto& items = model.enumerations[static_cast<size_t>(base.enumeration)];
                if (std::none_of(items.begin(), items.end(), [&](const Enum_Item& e) { return e.label == value.text; }))
                    finding = msg::kDefvalInvalid;
            }
            break;
        case Syntax_Kind::octet_string:
            // OCTET STRING defaults may be text, binary or hex.
            if (kind != Value_Kind::text && kind != Value_Kind::binary && kind != Value_Kind::hex) finding = msg::kDefvalType;
            break;
        case Syntax_Kind::object_identifier:
            if (kind == Value_Kind::name) {
                // SMIv2 modules name imported OIDs too (zeroDotZero).
                const int found = model.modules[static_cast<size_t>(object.module)].smiv2
                                      ? lookup(object.module, value.text, true)
                                      : model.modules[static_cast<size_t>(object.module)].names.find(value.text);
                // In SMIv1 the name is found in the module's own table only, so an imported name
                // finds its import entry, which has no OID, and is refused.
                if (found == kNone || !has_oid(model.items[static_cast<size_t>(found)])) {
                    finding = msg::kDefvalNotOid;
                    // SMIv2 modules name OIDs they do not import (SNMPv2-PARTY-MIB's
                    // snmpUDPDomain); a default value is no part of the tree.
                    warning = model.modules[static_cast<size_t>(object.module)].smiv2;
                }
            } else if (kind != Value_Kind::oid) {
                finding = msg::kDefvalType;
            }
            break;
        case Syntax_Kind::network_address:
        case Syntax_Kind::ip_address:
            // An address default may be the number 0, a hex string of exactly eight digits, or an
            // address value.
            if (kind == Value_Kind::number) {
                if (value.number != 0) finding = msg::kDefvalInvalid;
            } else if (kind == Value_Kind::hex) {
                if (value.text.size() != 8) finding = msg::kDefvalInvalid;
            } else if (kind != Value_Kind::ip_address) {
                finding = msg::kDefvalType;
            }
            break;
        case Syntax_Kind::counter:
        case Syntax_Kind::gauge:
        case Syntax_Kind::counter32:
        case Syntax_Kind::counter64:
            // With kCounterDefaults, any non-negative numeric default passes; without it, a
            // default of zero draws a warning as gratuitous and any other default is an error.
            if (options.has(kCounterDefaults)) {
                if (!numeric || kind == Value_Kind::negative_number) finding = msg::kDefvalType;
            } else if ((kind == Value_Kind::number || kind == Value_Kind::negative_number) && value.number == 0) {
                finding = msg::kDefvalGratuitous;
                warning = true;
            } else {
                finding = msg::kDefvalShouldNot;
            }
            break;
        case Syntax_Kind::time_ticks:
            // TimeTicks takes any non-negative numeric default.
            if (!numeric || kind == Value_Kind::negative_number) finding = msg::kDefvalType;
            break;
        // Every other base kind, including a convention chain that never resolved, takes no
        // default.
        default:
            finding = msg::kDefvalMustNot;
            break;
    }
    if (finding == nullptr) return;
    if (warning)
        warning_at(value.at, format(finding, name.c_str()));
    else
        error_at(value.at, format(finding, name.c_str()));
    // The default is cleared after any finding, warning or error alike.
    value = Default_Value{};
}

namespace {

// Index lists agree when they have the same length and the same names in the same order.
bool same_index(const Item& a, const Item& b) {
    if (a.index.size() != b.index.size()) return false;
    for (size_t i = 0; i < a.index.size(); ++i)
        if (a.index[i].name != b.index[i].name) return false;
    return true;
}

}  // namespace

// The first row of the module, in module order, whose syntax names the sequence; tables that use
// it are passed over.
int Compile_Context::row_of_sequence(int sequence) {
    for (const int user : sequence_users_[sequence])
        if (is_row(model.items[static_cast<size_t>(user)])) return user;
    return kNone;
}

// Checks each sequence of the module: that a row uses it and, for each member, that it names an
// object that is a column of that row, indexed alike where it is listed elsewhere, with a syntax
// that agrees with the object's.
void Compile_Context::check_sequences(int module) {
    // Object -> the sequences that list it, so that a column shared by two
    // sequences can be checked against both rows.
    listed_in_.clear();
    for (const int index : module_items_) {
        const Item& sequence = model.items[static_cast<size_t>(index)];
        if (sequence.kind != Item_Kind::sequence) continue;
        for (const Member& member : sequence.members) {
            // Not marked used here; the second pass marks members as it checks them.
            const int found = lookup(module, member.name, false);
            if (found != kNone) listed_in_[found].push_back(index);
        }
    }
    for (const int index : module_items_) {
        const Item& sequence = model.items[static_cast<size_t>(index)];
        if (sequence.kind != Item_Kind::sequence) continue;
        const std::string name = text(sequence.name);
        // A sequence used only by a table, with no row, is reported once as having no row.
        const bool referenced = !sequence_users_[index].empty();
        const int row = row_of_sequence(index);
        if (!referenced) {
            error_at(sequence.at, format(msg::kSequenceUnreferenced, name.c_str()));
        } else if (row == kNone) {
            error_at(sequence.at, format(msg::kSequenceNoRow, name.c_str()));
        }
        for (const Member& member : sequence.members) {
            const std::string member_name = text(member.name);
            const int found = lookup(module, member.name, true);
            const Item* object = found == kNone ? nullptr : &model.items[static_cast<size_t>(found)];
            if (object == nullptr || object->kind != Item_Kind::object) {
                error_at(member.at, format(msg::kMemberNotObject, member_name.c_str(), name.c_str()));
                continue;
            }
            const Item* parent = object->parent == kNone ? nullptr : &model.items[static_cast<size_t>(object->parent)];
            // A member should be a column, an object under a row under a table; anything else
            // draws only a warning.
            if (parent == nullptr || !is_row(*parent) ||
                (parent->parent == kNone || !is_table(model.items[static_cast<size_t>(parent->parent)])))
                warning_at(member.at, format(msg::kMemberNotColumn, member_name.c_str(), name.c_str()));
            else if (row != kNone && parent != &model.items[static_cast<size_t>(row)] &&
                     !same_index(*parent, model.items[static_cast<size_t>(row)]))
                error_at(member.at, format(msg::kMemberOtherRow, name.c_str(), text(model.items[static_cast<size_t>(row)].name).c_str(),
                                           member_name.c_str(), text(parent->name).c_str()));
            if (row != kNone) check_shared_member(index, row, found, member);
            // The syntax to agree with is this module's own definition, also where another module registered the node.
            const int own = model.modules[static_cast<size_t>(module)].names.find(member.name);
            const bool own_object = own != kNone && model.items[static_cast<size_t>(own)].kind == Item_Kind::object;
            check_member_syntax(name, member, own_object ? model.items[static_cast<size_t>(own)] : *object);
        }
    }
}

// A column listed in another sequence too must be indexed alike by that
// sequence's row (the row it is registered under is checked above).
void Compile_Context::check_shared_member(int sequence, int row, int object, const Member& member) {
    const Item& own_row = model.items[static_cast<size_t>(row)];
    const int parent = model.items[static_cast<size_t>(object)].parent;
    // Only the first other sequence whose row is indexed differently is reported.
    for (const int other : listed_in_[object]) {
        if (other == sequence) continue;
        const int other_row = row_of_sequence(other);
        // Sequences with no row, with this row, or with the row the object sits under are skipped;
        // the last is checked in check_sequences.
        if (other_row == kNone || other_row == row || other_row == parent) continue;
        if (same_index(model.items[static_cast<size_t>(other_row)], own_row)) continue;
        error_at(member.at, format(msg::kMemberOtherSequence, text(model.items[static_cast<size_t>(sequence)].name).c_str(),
                                   text(own_row.name).c_str(), text(member.name).c_str(),
                                   text(model.items[static_cast<size_t>(other)].name).c_str()));
        return;
    }
}

// A member's syntax agrees with its object's when the kinds are equal and, for conventions, the
// names too; when the member names the base kind of the object's convention; or when an INTEGER or
// Integer32 member stands for an enumerated, INTEGER or Integer32 object, directly or through a
// convention. A bad syntax on either side has been reported already and is passed over.
void Compile_Context::check_member_syntax(const std::string& name, const Member& member, const Item& object) {
    const std::string member_name = text(member.name);
    const Syntax& given = member.syntax;
    if (given.kind == Syntax_Kind::not_used || given.kind == Syntax_Kind::bad) return;
    const Syntax& own = object.syntax;
    if (own.kind == Syntax_Kind::bad) return;
    // A member may name the base type of its object's convention (INTEGER for EntryStatus).
    const Syntax& own_base = base_syntax(own);
    const auto integer_or_enumerated = [](Syntax_Kind kind) {
        return kind == Syntax_Kind::enumerated || kind == Syntax_Kind::integer || kind == Syntax_Kind::integer32;
    };
    const bool integer_like = (given.kind == Syntax_Kind::integer || given.kind == Syntax_Kind::integer32) &&
                              (integer_or_enumerated(own.kind) ||
                               (own.kind == Syntax_Kind::convention && integer_or_enumerated(own_base.kind)));
    const bool convention_base = own.kind == Syntax_Kind::convention && given.kind != Syntax_Kind::convention &&
                                 given.kind == own_base.kind;
    // For an object whose convention rests on OCTET STRING, a member naming that convention or
    // OCTET STRING passes, while a member of kind Counter32 fails.
    const bool same_kind = integer_like || convention_base ||
                           (given.kind == own.kind && (given.kind != Syntax_Kind::convention || given.name == own.name));
    if (!same_kind) {
        error_at(member.at, format(msg::kMemberSyntax, member_name.c_str(), name.c_str()));
        return;
    }
    // A member with no bound agrees whatever the object's bound.
    if (given.bound == Bound_Kind::none) return;
    const bool size = given.bound == Bound_Kind::size;
    // The member's bound is compared with the object's own syntax, or with its convention's base
    // syntax when the object names an unbounded convention.
    if (!same_bounds(given, own.bound != Bound_Kind::none || own.kind != Syntax_Kind::convention ? own : own_base)) {
        // The object's own syntax is what the tree takes. A module read only for
        // another's imports (RFC 1271's AlarmEntry, under the RMON modules) is not
        // refused for bounds its SEQUENCE restates differently: a warning there.
        const std::string finding = format(size ? msg::kMemberSize : msg::kMemberRange, member_name.c_str(), name.c_str());
        if (model.modules[static_cast<size_t>(object.module)].brought_in)
            warning_at(member.at, finding);
        else
            error_at(member.at, finding);
        return;
    }
    // A restated size or range is remarked on only when option W asks for it.
    if (options.has(kGratuitousSizes))
        warning_at(member.at, format(size ? msg::kMemberGratuitousSize : msg::kMemberGratuitousRange,
                                     member_name.c_str(), name.c_str()));
}

// Checks each trap of the module: its enterprise must resolve to a plain OID item or a leaf
// object, no earlier trap of the module may share its enterprise and number, and each variable
// must be a leaf object.
void Compile_Context::check_traps(int module) {
    for (const int index : module_items_) {
        const Item& trap = model.items[static_cast<size_t>(index)];
        if (trap.kind != Item_Kind::trap) continue;
        const std::string name = text(trap.name);
        // With no enterprise written there is nothing to resolve; the duplicate check below still
        // runs and matches other traps whose enterprise is empty.
        if (!trap.enterprise.empty()) {
            const int found = lookup(module, trap.enterprise, true);
            if (found == kNone) {
                error_at(trap.at, format(msg::kReferencedUndefined, text(trap.enterprise).c_str()));
            } else if (!has_oid(model.items[static_cast<size_t>(found)]) ||
                       (!is_leaf(model.items[static_cast<size_t>(found)]) &&
                        model.items[static_cast<size_t>(found)].kind != Item_Kind::oid_item)) {
                error_at(trap.at, format(msg::kTrapEnterprise, text(trap.enterprise).c_str()));
            }
        }
        for (const int other_index : module_items_) {
            // Only earlier traps are compared, so a duplicate pair is reported once, at the later
            // trap; enterprises are compared as written, not as resolved.
            if (other_index == index) break;
            const Item& other = model.items[static_cast<size_t>(other_index)];
            if (other.kind == Item_Kind::trap && other.enterprise == trap.enterprise && other.number == trap.number)
                error_at(trap.at, format(msg::kTrapDuplicateValue, text(other.name).c_str(), name.c_str()));
        }
        for (const auto variable : trap.variables) {
            const int found = lookup(module, variable, true);
            if (found == kNone || model.items[static_cast<size_t>(found)].kind != Item_Kind::object)
                error_at(trap.at, format(msg::kTrapVarNotObject, text(variable).c_str(), name.c_str()));
            else if (!is_leaf(model.items[static_cast<size_t>(found)]))
                error_at(trap.at, format(msg::kTrapVarType, text(variable).c_str()));
        }
    }
}

// The stable sort keeps registration order among children that share a number, such as a node and
// a conformance statement at one place.
void Compile_Context::order_children() {
    const auto by_number = [&](int a, int b) {
        return model.items[static_cast<size_t>(a)].number < model.items[static_cast<size_t>(b)].number;
    };
    std::stable_sort(model.roots.begin(), model.roots.end(), by_number);
    for (Item& item : model.items) std::stable_sort(item.children.begin(), item.children.end(), by_number);
}

// Ends the last module if still open, warns about conventions no module used outside the base
// modules, then puts every child list in number order and checks the tree's depth.
void Compile_Context::finish() {
    if (in_module_) end_module();
    if (!options.has(kNoUnusedWarnings)) {
        // This pass covers every module, since a convention may be used by a module read after its
        // own.
        for (const Item& item : model.items) {
            if (item.kind == Item_Kind::convention && !item.used &&
                !is_base_module(model.modules[static_cast<size_t>(item.module)].name))
                warning_at(item.at, format(msg::kDefinedNotUsed, text(item.name).c_str()));
        }
    }
    order_children();
    check_depth();
}

// The output lists the tree down to kMaxOidDepth levels; a deeper node would
// be left out of it, so it is an error, not a cut output.
void Compile_Context::check_depth() {
    // Depth 0 means not yet known; a root gets 1 and each child one more. For each registered node
    // the walk climbs to the first item of known depth or past the root, then numbers the path
    // top-down, so each item's depth is set once.
    std::vector<uint32_t> depth(model.items.size(), 0);
    for (size_t index = 0; index < model.items.size(); ++index) {
        const Item& item = model.items[index];
        if (!item.registered || item.kind == Item_Kind::notification || item.kind == Item_Kind::conformance) continue;
        // Parents come before their children in no particular order: walk up until a known depth.
        std::vector<int> path;
        int at = static_cast<int>(index);
        // The path limit stops the climb on a chain of parents that loops.
        while (at != kNone && depth[static_cast<size_t>(at)] == 0 && path.size() <= model.items.size()) {
            path.push_back(at);
            at = model.items[static_cast<size_t>(at)].parent;
        }
        uint32_t below = at == kNone ? 0 : depth[static_cast<size_t>(at)];
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            depth[static_cast<size_t>(*step)] = ++below;
            // Only the node exactly one past kMaxOidDepth is reported: with a limit of 3, a chain
            // of depths 1 to 5 reports the node at 4, and its child at 5 draws no error of its
            // own.
            if (below == kMaxOidDepth + 1) {
                const Item& deep = model.items[static_cast<size_t>(*step)];
                error_at(deep.at, format(msg::kTooDeep, text(deep.name).c_str(), static_cast<unsigned>(kMaxOidDepth)));
            }
        }
    }
}

}  // namespace mibc
