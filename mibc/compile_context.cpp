// The directives and the builder half of the compile: records made as the
// grammar reduces each definition, and the findings that need only the
// definition itself.
#include <algorithm>
#include <cctype>
#include <string>

#include "mibc/base_modules.h"
#include "mibc/compile_context.h"
#include "mibc/messages.h"

namespace mibc {

namespace {

std::string text(std::string_view view) { return std::string(view); }
// The cast to unsigned char keeps std::isupper and std::islower defined for bytes above 127, and
// an empty name counts as neither upper nor lower case.
bool starts_upper(std::string_view name) { return !name.empty() && std::isupper(static_cast<unsigned char>(name[0])); }
bool starts_lower(std::string_view name) { return !name.empty() && std::islower(static_cast<unsigned char>(name[0])); }

// The only names smi_item accepts. They are looked up with a linear std::find, so the order has no
// meaning.
constexpr std::string_view kSmiItems[] = {
    "Counter",    "Gauge",      "IpAddress", "NetworkAddress", "Opaque", "TimeTicks", "OBJECT-TYPE", "TRAP-TYPE",
    // SNMPv2-SMI, SNMPv2-TC and SNMPv2-CONF
    "Integer32", "Unsigned32", "UInteger32", "Counter32", "Gauge32", "Counter64", "MODULE-IDENTITY", "OBJECT-IDENTITY",
    "NOTIFICATION-TYPE", "TEXTUAL-CONVENTION", "OBJECT-GROUP", "NOTIFICATION-GROUP", "MODULE-COMPLIANCE",
    "AGENT-CAPABILITIES"};

}  // namespace

void Compile_Context::help() {
    for (const char* line : msg::kHelpText) diagnostics.plain(line);
}

// A false return from the option stack is reported as an error, not thrown, so compiling carries
// on after an unbalanced push.
void Compile_Context::push_options() {
    if (!options.push()) error(msg::kOptionStackFull);
}

void Compile_Context::pop_options() {
    if (!options.pop()) error(msg::kOptionStackEmpty);
}

// options.add and options.remove return the letters they did not recognise. Each one gets its own
// error quoting the whole argument; for example, "ax" with an unknown 'x' gives one error naming
// 'x' and "ax".
void Compile_Context::add_options(std::string_view letters, bool add) {
    const std::string unknown = add ? options.add(letters) : options.remove(letters);
    for (const char letter : unknown) error(format(msg::kUnknownOption, letter, text(letters).c_str()));
}

// The alias maps to the same module index as the original, so later lookups by either name reach
// one Module. The module's aliases list records it too. An alias that is already a module name or
// an earlier alias is refused.
void Compile_Context::alias_module(std::string_view module, std::string_view alias) {
    const auto found = model.module_names.find(module);
    if (found == model.module_names.end()) {
        error(format(msg::kAliasNoModule, text(module).c_str()));
        return;
    }
    if (model.module_names.count(alias) != 0) {
        error(format(msg::kAliasModuleUsed, text(alias).c_str(), text(module).c_str()));
        return;
    }
    model.module_names.emplace(alias, found->second);
    model.modules[static_cast<size_t>(found->second)].aliases.push_back(alias);
}

// Only known modules and known items can be aliased. Imported, sequence and SMI items are refused,
// each with its own message. The alias becomes a second name in the module's table for the same
// item index.
void Compile_Context::alias_symbol(std::string_view module, std::string_view object, std::string_view alias) {
    const auto found = model.module_names.find(module);
    if (found == model.module_names.end()) {
        error(format(msg::kSymAliasNoModule, text(module).c_str()));
        return;
    }
    Module& target = model.modules[static_cast<size_t>(found->second)];
    const int item = target.names.find(object);
    if (item == kNone) {
        error(format(msg::kSymAliasNoItem, text(object).c_str(), text(module).c_str()));
        return;
    }
    const Item_Kind kind = model.items[static_cast<size_t>(item)].kind;
    const char* refusal = kind == Item_Kind::imported ? msg::kSymAliasImported
                          : kind == Item_Kind::sequence ? msg::kSymAliasSequence
                          : kind == Item_Kind::smi      ? msg::kSymAliasSmi
                                                        : nullptr;
    if (refusal != nullptr) {
        error(format(refusal, text(object).c_str(), text(module).c_str()));
        return;
    }
    target.names.insert(alias, item);
}

// A duplicate module is still appended, so its definitions have a Module to land in. It is kept
// out of module_names, so lookups by name keep finding the first module of that name.
void Compile_Context::begin_module(std::string_view name, const Source_Position& at, bool had_oid) {
    Module module;
    module.name = name;
    module.at = at;
    if (model.module_names.count(name) != 0) {
        error_at(at, format(msg::kDuplicateModule, text(name).c_str()));
        module.duplicate = true;
    }
    if (!starts_upper(name)) warning_at(at, format(msg::kModuleUppercase, text(name).c_str()));
    if (had_oid) warning_at(at, msg::kModuleOid);
    module.names.reserve(expected_names_);
    module.brought_in = scanner.brought_in(at);
    model.modules.push_back(std::move(module));
    // current_module() is read after the push_back, so here it names the module just appended.
    if (!model.modules.back().duplicate) model.module_names.emplace(name, current_module());
    in_module_ = true;
    // module_items_ collects the indices that define() appends for this module only.
    module_items_.clear();
}

// Returns kNone when no module is open or the name collides. Nothing is appended to model.items in
// those cases.
int Compile_Context::define(Item_Kind kind, std::string_view name, const Source_Position& at) {
    const int module = current_module();
    if (module == kNone) return kNone;
    Module& here = model.modules[static_cast<size_t>(module)];
    // The index is taken before the push_back, so the name-table entry and the item pushed below
    // refer to the same slot.
    const int index = static_cast<int>(model.items.size());
    const auto [found, inserted] = here.names.insert(name, index);
    if (!inserted) {
        const Item& earlier = model.items[static_cast<size_t>(found)];
        // The message depends on the earlier item's kind. An earlier import is checked first; then
        // an earlier OBJECT-TYPE or trap meeting a different kind. Two objects or two traps of one
        // name fall through to the generic message; for example, an object followed by an OID item
        // named the same gives kInObjectType.
        if (earlier.kind == Item_Kind::imported)
            error_at(at, format(msg::kSameAsImported, text(name).c_str(), text(here.name).c_str()));
        else if (earlier.kind == Item_Kind::object && kind != Item_Kind::object)
            error_at(at, format(msg::kInObjectType, text(name).c_str()));
        else if (earlier.kind == Item_Kind::trap && kind != Item_Kind::trap)
            error_at(at, format(msg::kInTrapType, text(name).c_str()));
        else
            error_at(at, format(msg::kAlreadyInModule, text(name).c_str()));
        return kNone;
    }
    Item item;
    item.kind = kind;
    item.name = name;
    item.module = module;
    item.at = at;
    model.items.push_back(std::move(item));
    module_items_.push_back(index);
    return index;
}

void Compile_Context::import_group(std::string_view module_name, const Source_Position& at) {
    const int module = current_module();
    // The pending names are moved out and cleared first, so the early returns below never leave
    // them behind for the next import group.
    auto imports = std::move(pending_imports);
    pending_imports.clear();
    if (module == kNone) return;
    const auto from = model.module_names.find(module_name);
    const bool self = from != model.module_names.end() && from->second == module;
    if (self) {
        error_at(at, format(msg::kImportSelf, text(module_name).c_str()));
        return;
    }
    // Importing from an SMIv2 base module marks the importer as SMIv2 before the source module is
    // checked for existence.
    if (is_smiv2_base_module(module_name)) model.modules[static_cast<size_t>(module)].smiv2 = true;
    if (from == model.module_names.end()) {
        error_at(at, format(msg::kModuleNotDefined, text(module_name).c_str()));
        // The note listing the search places is only given when a listing exists.
        if (!search_listing.empty())
            diagnostics.note(format(msg::kModuleNotFound, text(module_name).c_str(), search_listing.c_str()));
        return;
    }
    Module& source = model.modules[static_cast<size_t>(from->second)];
    // A name already present in the importer is skipped with a note. A name that is missing,
    // itself imported, or a sequence in the source still becomes a local imported item with target
    // kNone. That way later references to it resolve instead of raising further errors.
    for (const auto& [name, position] : imports) {
        if (model.modules[static_cast<size_t>(module)].names.contains(name)) {
            diagnostics.note(format(msg::kDuplicateImport, text(name).c_str()));
            continue;
        }
        const int found = source.names.find(name);
        int target = kNone;
        if (found == kNone) {
            error_at(position, format(msg::kImportNotInModule, text(name).c_str(), text(module_name).c_str()));
        } else {
            const Item& item = model.items[static_cast<size_t>(found)];
            if (item.kind == Item_Kind::imported)
                error_at(position, format(msg::kImportOfImport, text(name).c_str(), text(module_name).c_str()));
            else if (item.kind == Item_Kind::sequence)
                error_at(position, format(msg::kImportOfSequence, text(name).c_str(), text(module_name).c_str()));
            else
                target = found;
        }
        const int index = define(Item_Kind::imported, name, position);
        if (index == kNone) continue;
        Item& imported = model.items[static_cast<size_t>(index)];
        imported.from_module = source.name;
        imported.target = target;
        if (target == kNone) imported.used = true;  // already reported
    }
}

// A name outside kSmiItems is an error and defines nothing.
void Compile_Context::smi_item(std::string_view name, const Source_Position& at) {
    if (std::find(std::begin(kSmiItems), std::end(kSmiItems), name) == std::end(kSmiItems)) {
        error_at(at, format(msg::kNotSmiItem, text(name).c_str()));
        return;
    }
    // The SMI modules restate the types they share (IpAddress in RFC1155-SMI and
    // SNMPv2-SMI), and a module of a station's own may state them once more.
    const auto base = [&](int module) { return is_base_module(model.modules[static_cast<size_t>(module)].name); };
    // Every item of every module is scanned. A repeated SMI name is an error only when neither the
    // current module nor the earlier item's module is a base module.
    for (const Item& item : model.items) {
        if (!base(current_module()) && !base(item.module) && item.kind == Item_Kind::smi && item.name == name) {
            error_at(at, format(msg::kSmiAlreadyDefined, text(name).c_str()));
            return;
        }
    }
    // define() still rejects a second SMI item of the same name within one module.
    define(Item_Kind::smi, name, at);
}

void Compile_Context::oid_item(std::string_view name, const Source_Position& at, std::string_view parent,
                               uint32_t number) {
    registered_item(Item_Kind::oid_item, name, at, parent, number);
}

// The lowercase rule only warns. The parent is kept as a name with the arc number, and this code
// does not resolve it.
int Compile_Context::registered_item(Item_Kind kind, std::string_view name, const Source_Position& at,
                                     std::string_view parent, uint32_t number) {
    if (!starts_lower(name)) warning_at(at, format(msg::kOidLowercase, text(name).c_str()));
    const int index = define(kind, name, at);
    if (index == kNone) return kNone;
    Item& item = model.items[static_cast<size_t>(index)];
    item.parent_name = parent;
    item.number = number;
    return index;
}

void Compile_Context::object_type(std::string_view name, const Source_Position& at, const Syntax& syntax,
                                  Access access, Status status, std::string_view parent, uint32_t number) {
    // Nothing of the pending clauses is copied if define() fails.
    const int index = define(Item_Kind::object, name, at);
    if (index == kNone) return;
    Item& item = model.items[static_cast<size_t>(index)];
    item.syntax = syntax;
    item.access = access;
    item.status = status;
    item.default_value = pending_default;
    item.parent_name = parent;
    item.number = number;
    item.index = pending_index;
    item.has_index = pending_has_index;
    item.description = pending_description;
    item.units = pending_units;
    item.augments = pending_augments;
    // AUGMENTS stands in for an INDEX, so has_index becomes true. Giving both is an error,
    // reported where AUGMENTS was written.
    if (!pending_augments.empty()) {
        if (pending_has_index) error_at(pending_augments_at, format(msg::kIndexAndAugments, text(name).c_str()));
        item.has_index = true;
    }
    // The index list itself: names once, bounds in order, NOLENGTH only where a length can be left out.
    std::vector<std::string_view> seen;
    // The checks below run over the copy in item.index, so clearing no_length changes the stored
    // object and not pending_index.
    for (Index_Item& entry : item.index) {
        if (entry.kind == Index_Kind::name) {
            // SMIv2 rows may name a column of another table twice (RMON2's
            // protocolDirLocalIndex, once for each of two protocols): a warning there.
            if (std::find(seen.begin(), seen.end(), entry.name) != seen.end()) {
                const std::string finding = format(msg::kDuplicateIndex, text(entry.name).c_str());
                // A repeated index name is only a warning in SMIv2 modules and an error elsewhere.
                if (in_smiv2_module())
                    warning_at(entry.at, finding);
                else
                    error_at(entry.at, finding);
            }
            seen.push_back(entry.name);
            continue;
        }
        const Syntax& bounds = entry.syntax;
        // An INTEGER index with a SIZE bound, or an OCTET STRING index with a value range, gets
        // kIndexType.
        if (entry.kind == Index_Kind::integer && bounds.bound == Bound_Kind::size)
            error_at(entry.at, format(msg::kIndexType, text(entry.name).c_str()));
        if (entry.kind == Index_Kind::octet_string && bounds.bound == Bound_Kind::range)
            error_at(entry.at, format(msg::kIndexType, text(entry.name).c_str()));
        const bool numeric = bounds.low.form == Number_Form::number && bounds.high.form == Number_Form::number;
        // Range order is only compared when both bounds are plain numbers and neither is negative;
        // for example, (10..5) is reported.
        if (numeric && bounds.bound == Bound_Kind::range && !bounds.low.negative && !bounds.high.negative &&
            bounds.low.value > bounds.high.value)
            error_at(entry.at, format(msg::kIndexRangeOrder, static_cast<unsigned long>(bounds.low.value),
                                      static_cast<unsigned long>(bounds.high.value)));
        // The SIZE order check does not test the negative flags before comparing magnitudes.
        if (numeric && bounds.bound == Bound_Kind::size && bounds.low.value > bounds.high.value)
            error_at(entry.at, format(msg::kIndexSizeOrder, static_cast<unsigned long>(bounds.low.value),
                                      static_cast<unsigned long>(bounds.high.value)));
        // NOLENGTH on an OCTET STRING of one fixed size, such as SIZE (6), is reported and
        // switched off. The length is already known in that case.
        if (entry.no_length && entry.kind == Index_Kind::octet_string && bounds.bound == Bound_Kind::size &&
            bounds.single) {
            error_at(entry.at, format(msg::kNolengthIgnored, text(entry.name).c_str()));
            entry.no_length = false;
        }
    }
}

void Compile_Context::sequence(std::string_view name, const Source_Position& at) {
    // Members are taken and cleared before any check, so a failed define() still drops them.
    auto members = std::move(pending_members);
    pending_members.clear();
    if (!starts_upper(name)) error_at(at, format(msg::kSequenceUppercase, text(name).c_str()));
    const int index = define(Item_Kind::sequence, name, at);
    if (index == kNone) return;
    std::vector<Member> kept;
    // The first of two same-named members is kept; later ones are dropped with a note. The search
    // over kept makes this quadratic in the member count.
    for (Member& member : members) {
        const bool twice = std::any_of(kept.begin(), kept.end(), [&](const Member& m) { return m.name == member.name; });
        if (twice) {
            diagnostics.note(format(msg::kDuplicateMember, text(member.name).c_str()));
            continue;
        }
        kept.push_back(member);
    }
    model.items[static_cast<size_t>(index)].members = std::move(kept);
}

void Compile_Context::convention(std::string_view name, const Source_Position& at, const Syntax& syntax) {
    if (!starts_upper(name)) error_at(at, format(msg::kTcUppercase, text(name).c_str()));
    const int index = define(Item_Kind::convention, name, at);
    if (index == kNone) return;
    model.items[static_cast<size_t>(index)].syntax = syntax;
}

// Variables are taken and cleared up front, so every return path leaves none pending.
void Compile_Context::trap(std::string_view name, const Source_Position& at, std::string_view enterprise,
                           uint32_t number) {
    auto variables = std::move(pending_variables);
    pending_variables.clear();
    if (!starts_lower(name)) error_at(at, format(msg::kTrapLowercase, text(name).c_str()));
    const int module = current_module();
    if (module != kNone) {
        const auto& names = model.modules[static_cast<size_t>(module)].names;
        if (const int found = names.find(name); found != kNone) {
            const Item& earlier = model.items[static_cast<size_t>(found)];
            // An earlier trap of this name is caught here, before define(), so the message can
            // tell an exact repeat (same enterprise and number) from a clash of values. The
            // function then returns without defining anything.
            if (earlier.kind == Item_Kind::trap) {
                if (earlier.number == number && earlier.enterprise == enterprise)
                    error_at(at, format(msg::kTrapDefined, text(name).c_str()));
                else
                    error_at(at, format(msg::kTrapDefinedValue, text(name).c_str(),
                                        static_cast<unsigned long>(earlier.number)));
                return;
            }
        }
    }
    const int index = define(Item_Kind::trap, name, at);
    if (index == kNone) return;
    std::vector<std::string_view> kept;
    // Repeated variables are reported at the trap's own position, because no per-variable position
    // is kept, and only the first is kept.
    for (const auto variable : variables) {
        if (std::find(kept.begin(), kept.end(), variable) != kept.end()) {
            error_at(at, format(msg::kDuplicateTrapVar, text(variable).c_str()));
            continue;
        }
        kept.push_back(variable);
    }
    Item& item = model.items[static_cast<size_t>(index)];
    item.enterprise = enterprise;
    item.number = number;
    item.variables = std::move(kept);
}

// Returns the index in model.enumerations of the list pushed here, even when every label was
// dropped.
int Compile_Context::enumeration() {
    auto items = std::move(pending_enums);
    pending_enums.clear();
    std::vector<Enum_Item> kept;
    for (const Enum_Item& item : items) {
        // Labels are checked for case before the duplicate tests, so dropped labels get this note
        // too.
        if (!starts_lower(item.label)) diagnostics.note(format(msg::kEnumLowercase, text(item.label).c_str()));
        const auto same_name = std::find_if(kept.begin(), kept.end(), [&](const Enum_Item& e) { return e.label == item.label; });
        if (same_name != kept.end()) {
            diagnostics.note(format(msg::kDuplicateEnumName, text(item.label).c_str()));
            continue;
        }
        // After a label repeat, a value repeat is tested. For example, {up(1), down(2), off(1)}
        // drops off with a note naming 1, up and off.
        const auto same_value = std::find_if(kept.begin(), kept.end(), [&](const Enum_Item& e) { return e.value == item.value; });
        if (same_value != kept.end()) {
            diagnostics.note(format(msg::kDuplicateEnumValue, static_cast<unsigned long>(item.value),
                                     text(same_value->label).c_str(), text(item.label).c_str()));
            continue;
        }
        kept.push_back(item);
    }
    model.enumerations.push_back(std::move(kept));
    return static_cast<int>(model.enumerations.size()) - 1;
}

bool Compile_Context::in_smiv2_module() const {
    const int module = current_module();
    // in_module_ must be set as well as a current module.
    return in_module_ && module != kNone && model.modules[static_cast<size_t>(module)].smiv2;
}

// Only the SMIv2 access words handled here are accepted. Any other word is an error and yields
// Access::bad.
Access Compile_Context::smiv2_access(std::string_view word, const Source_Position& at) {
    if (word == "read-create") return Access::read_create;
    if (word == "accessible-for-notify") return Access::accessible_for_notify;
    // AGENT-CAPABILITIES' variations say what is not implemented.
    if (word == "not-implemented") return Access::not_accessible;
    error_at(at, format(msg::kUnknownAccess, text(word).c_str()));
    return Access::bad;
}

void Compile_Context::macro(std::string_view name, const Source_Position& at) {
    const int module = current_module();
    // Macro definitions pass silently inside base modules and are an error everywhere else.
    if (module != kNone && is_base_module(model.modules[static_cast<size_t>(module)].name)) return;
    error_at(at, format(msg::kMacroNotRead, text(name).c_str()));
}

void Compile_Context::macro_syntax(std::string_view macro, std::string_view name) {
    error(format(msg::kMacroSyntax, text(macro).c_str(), text(name).c_str()));
    // The pending clauses are dropped, so a failed macro use cannot attach them to the next
    // definition.
    clear_pending();
}

// pending_imports, pending_members and pending_enums are not reset here. Their consumers move them
// out themselves.
void Compile_Context::clear_pending() {
    pending_index.clear();
    pending_default = {};
    pending_has_index = false;
    pending_variables.clear();
    pending_description = {};
    pending_units = {};
    pending_display_hint = {};
    pending_augments = {};
    pending_oid.clear();
}

void Compile_Context::smiv2_item(Item_Kind kind, std::string_view macro, std::string_view name,
                                 const Source_Position& at, const Parse_Value& oid) {
    const int module = current_module();
    // MODULE-IDENTITY marks the module as SMIv2 even when its OID failed to parse.
    if (macro == "MODULE-IDENTITY" && module != kNone) model.modules[static_cast<size_t>(module)].smiv2 = true;
    // An item with a bad OID is not registered, but the pending clauses are still cleared below.
    if (oid.status != Status::bad) {
        const int index = registered_item(kind, name, at, oid.text, oid.number);
        if (index != kNone) {
            Item& item = model.items[static_cast<size_t>(index)];
            item.macro = macro;
            item.description = pending_description;
            item.variables = pending_variables;
        }
    }
    clear_pending();
}

void Compile_Context::textual_convention(std::string_view name, const Source_Position& at, const Syntax& syntax) {
    // The hint and description are copied before clear_pending, so clearing also happens on the
    // early returns below.
    const auto hint = pending_display_hint;
    const auto description = pending_description;
    clear_pending();
    if (!starts_upper(name)) error_at(at, format(msg::kTcUppercase, text(name).c_str()));
    const int index = define(Item_Kind::convention, name, at);
    if (index == kNone) return;
    Item& item = model.items[static_cast<size_t>(index)];
    item.syntax = syntax;
    item.macro = "TEXTUAL-CONVENTION";
    item.display_hint = hint;
    item.description = description;
}

// place is clamped to the list's size, so a position past the end appends. For example, with two
// arcs, place 5 inserts at index 2.
void Compile_Context::oid_head(std::string_view name, uint32_t number, const Source_Position& at, size_t place) {
    pending_oid.insert(pending_oid.begin() + static_cast<std::ptrdiff_t>(std::min(place, pending_oid.size())),
                       Arc{name, number, at});
}

// Builds the parent chain for an OID value. Every arc but the last becomes a named item if the
// module lacks it, and the result gives the last named parent with the final number. For example,
// { 1 3 6 } defines iso (number 1) and iso_3 (parent iso, number 3), then returns text iso_3 and
// number 6.
Parse_Value Compile_Context::oid_path() {
    Parse_Value value;
    auto arcs = std::move(pending_oid);
    pending_oid.clear();
    const int module = current_module();
    // At least two arcs are needed, a parent and the item's own number; anything shorter is marked
    // bad.
    if (arcs.size() < 2 || module == kNone) {
        value.status = Status::bad;
        return value;
    }
    // The first arc: a name, or a top-level number that needs one.
    std::string_view parent = arcs.front().name;
    const Name_Table& names = model.modules[static_cast<size_t>(module)].names;
    static constexpr std::string_view kTopArcs[] = {"ccitt", "iso", "joint-iso-ccitt"};
    const auto top_arc = std::find(std::begin(kTopArcs), std::end(kTopArcs), parent);
    // An empty first name means the arc was written as a number. A top-arc name the module does
    // not define is also created implicitly.
    if (parent.empty() || (top_arc != std::end(kTopArcs) && !names.contains(parent))) {
        // A top arc by number, or by its X.660 name without an import.
        const uint32_t top = parent.empty() ? arcs.front().number : static_cast<uint32_t>(top_arc - std::begin(kTopArcs));
        if (parent.empty())
            parent = top < std::size(kTopArcs) ? kTopArcs[top] : std::string_view(made_names_.emplace_back("arc" + std::to_string(top)));
        // The implicit top item gets a number but no parent_name.
        if (!names.contains(parent)) {
            const int index = define(Item_Kind::oid_item, parent, arcs.front().at);
            if (index != kNone) {
                model.items[static_cast<size_t>(index)].number = top;
                model.items[static_cast<size_t>(index)].implicit = true;
            }
        }
    }
    for (size_t i = 1; i + 1 < arcs.size(); ++i) {
        const Arc& arc = arcs[i];
        // An arc given by number alone gets a name of the compiler's until a
        // module names it: "parent_number" (never an ASN.1 name).
        const bool unnamed = arc.name.empty();
        const std::string_view name =
            unnamed ? std::string_view(made_names_.emplace_back(text(parent) + "_" + std::to_string(arc.number)))
                    : arc.name;
        // A name the module already has is left as it is; its parent and number are not compared
        // with this path.
        if (!names.contains(name)) {
            const int index = define(Item_Kind::oid_item, name, arc.at);
            if (index != kNone) {
                Item& item = model.items[static_cast<size_t>(index)];
                item.parent_name = parent;
                item.number = arc.number;
                item.implicit = true;
                item.unnamed = unnamed;
            }
        }
        parent = name;
    }
    value.text = parent;
    value.number = arcs.back().number;
    value.status = Status::mandatory;
    return value;
}

// Joins two bounds into one non-single range. When all four bounds are plain numbers, the lower
// low and the higher high win, compared as signed values; for example, (5..10) and (-3..7) give
// (-3..10). Otherwise the first low and the second high are kept.
int Compile_Context::widen(const Parse_Value& a, const Parse_Value& b) {
    const Syntax first = syn(a);
    const Syntax second = syn(b);
    const auto value = [](const Bound& bound) {
        return bound.negative ? -static_cast<int64_t>(bound.value) : static_cast<int64_t>(bound.value);
    };
    const bool numeric = first.low.form == Number_Form::number && first.high.form == Number_Form::number &&
                         second.low.form == Number_Form::number && second.high.form == Number_Form::number;
    Parse_Value result;
    // fresh() ties a new Syntax to result, and its handle, result.syntax, is what the function
    // returns.
    Syntax& wide = fresh(result);
    wide = first;
    wide.single = false;
    if (!numeric) {
        wide.high = second.high;
    } else {
        if (value(second.low) < value(first.low)) wide.low = second.low;
        if (value(second.high) > value(first.high)) wide.high = second.high;
    }
    return result.syntax;
}

}  // namespace mibc
