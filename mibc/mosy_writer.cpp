/*
 * Writes the model as Extended Mosy text. The sections are a plain OID tree, the traps grouped by
 * enterprise, the enumerations, textual conventions, sequences, node details and the extended
 * tree, and last an end line holding the node count. Writer builds the text in one string and
 * flushes it to the stream whenever it passes kFlushSize, and once at the end. The three tree
 * passes share one depth-first walk, given a member function to call per node, so each pass sees
 * the same nodes in the same order, leaving out notifications and conformance statements.
 */
#include "mibc/mosy_writer.h"

#include <string>
#include <utility>
#include <vector>

#include "base/mosy_end.h"
#include "base/mosy_details.h"
#include "mibc/diagnostics.h"
#include "mibc/messages.h"

namespace mibc {

namespace {

// The parent named for a top-level node.
constexpr const char* kRootParent = "OID_tree_Root";
// Conventions defined by conventions: a loop among them is an error found
// before output, but the walk stays bounded all the same.
constexpr size_t kMaxConventionChain = 64;

std::string text(std::string_view view) { return std::string(view); }
unsigned long ul(uint32_t value) { return value; }

// SIZE bounds print as unsigned, while ranges keep their signs; for example, a low of 5 marked
// negative and a high of 10 give " (-5..10)". A syntax without bounds gives an empty text.
std::string bounds_text(const Syntax& syntax, bool size_form_for_octets) {
    if (syntax.bound == Bound_Kind::size) {
        // " (SIZE (8))" when single, otherwise low and high as in " (SIZE (0..255))".
        if (syntax.single) return format(" (SIZE (%u))", syntax.low.value);
        return format(" (SIZE (%u..%u))", syntax.low.value, syntax.high.value);
    }
    if (syntax.bound == Bound_Kind::range) {
        (void)size_form_for_octets;
        return format(" (%s%lu..%s%lu)", syntax.low.negative ? "-" : "", ul(syntax.low.value),
                      syntax.high.negative ? "-" : "", ul(syntax.high.value));
    }
    return {};
}

// Each kind maps to the word the loader reads; kinds not meant for output get a text starting with
// "**".
std::string syntax_text(const Syntax& syntax) {
    switch (syntax.kind) {
        case Syntax_Kind::not_used: return "**syntax not used**";
        case Syntax_Kind::bad: return "**syntax bad";
        case Syntax_Kind::integer: return "INTEGER" + bounds_text(syntax, false);
        case Syntax_Kind::octet_string: return "OctetString" + bounds_text(syntax, true);
        case Syntax_Kind::object_identifier: return "ObjectID";
        case Syntax_Kind::null: return "NULL";
        case Syntax_Kind::network_address: return "NetworkAddress";
        case Syntax_Kind::ip_address: return "IpAddress";
        case Syntax_Kind::counter: return "Counter";
        case Syntax_Kind::gauge: return "Gauge";
        case Syntax_Kind::time_ticks: return "TimeTicks";
        case Syntax_Kind::opaque: return "Opaque";
        case Syntax_Kind::enumerated: return "Enum";
        case Syntax_Kind::sequence_of: return "Table SEQUENCE_OF " + text(syntax.name);
        case Syntax_Kind::sequence: return "Row SEQUENCE " + text(syntax.name);
        // A convention prints under its own name, followed by any bounds the item adds.
        case Syntax_Kind::convention: return text(syntax.name) + bounds_text(syntax, true);
        case Syntax_Kind::type_name: return "**unknown syntax**";
        case Syntax_Kind::integer32: return "Integer32" + bounds_text(syntax, false);
        case Syntax_Kind::unsigned32: return "Unsigned32" + bounds_text(syntax, false);
        case Syntax_Kind::counter32: return "Counter32";
        case Syntax_Kind::gauge32: return "Gauge32" + bounds_text(syntax, false);
        case Syntax_Kind::counter64: return "Counter64";
        case Syntax_Kind::bits: return "BITS";
    }
    // Reached only for a value outside the enumerators.
    return "**unknown syntax**";
}

const char* access_text(Access access) {
    switch (access) {
        case Access::not_used: return "not used";
        case Access::read_only: return "read-only";
        case Access::read_write: return "read-write";
        case Access::write_only: return "write-only";
        case Access::not_accessible: return "not-accessible";
        case Access::bad: return "**bad**";
        case Access::read_create: return "read-create";
        case Access::accessible_for_notify: return "accessible-for-notify";
    }
    return "**bad**";
}

const char* status_text(Status status) {
    switch (status) {
        case Status::not_used: return "not used";
        case Status::mandatory: return "mandatory";
        case Status::optional: return "optional";
        case Status::deprecated: return "deprecated";
        case Status::obsolete: return "obsolete";
        case Status::bad: return "**bad**";
        case Status::current: return "current";
    }
    return "**unknown**";
}

std::string index_text(const Index_Item& entry) {
    // "NOLENGTH " goes before the type of an index entry marked no_length.
    const std::string prefix = entry.no_length ? "NOLENGTH " : "";
    const Syntax& bounds = entry.syntax;
    switch (entry.kind) {
        case Index_Kind::name: return prefix + text(entry.name);
        case Index_Kind::integer:
            // Integer index ranges print as unsigned, with no signs.
            if (bounds.bound == Bound_Kind::range)
                return prefix + format("INTEGER (%lu..%lu)", ul(bounds.low.value), ul(bounds.high.value));
            return prefix + "INTEGER";
        case Index_Kind::octet_string:
            if (bounds.bound == Bound_Kind::size && bounds.single)
                return prefix + format("OCTET STRING (SIZE (%lu))", ul(bounds.low.value));
            if (bounds.bound == Bound_Kind::size)
                return prefix + format("OCTET STRING (SIZE(%lu..%lu))", ul(bounds.low.value), ul(bounds.high.value));
            return prefix + "OCTET STRING";
        case Index_Kind::object_identifier: return prefix + "OBJECT IDENTIFIER";
        case Index_Kind::network_address: return prefix + "NetworkAddress";
        case Index_Kind::ip_address: return prefix + "IpAddress";
    }
    return "**BAD**";
}

class Writer {
public:
    Writer(const Mib_Model& model, std::ostream& stream) : model_(model), stream_(stream) {}

    // The sections are appended in the order the loader expects. Everything goes into out_, and
    // only flush writes to the stream.
    void run(std::string_view identification) {
        out_ += "\nOID tree\n";
        walk(&Writer::node_line);
        out_ += "**end of oid tree**\n";
        traps();
        out_ += "\n-- Extended Mosy format from\n--   ";
        out_ += identification;
        out_ += "\n\n";
        enumerations();
        conventions();
        sequences();
        details();
        out_ += "\n-- Extended Mosy OID tree\n";
        walk(&Writer::extended_line);
        out_ += "\n-- **end of Extended Mosy OID tree**\n";
        end_marker();
        flush();
    }

private:
    using Line = void (Writer::*)(const Item&, const std::string& dotted);

    // The loader refuses a file without this last line as cut short.
    void end_marker() {
        // A third walk counts the nodes, so the count matches the trees written, with the same
        // exclusions and the same depth stop.
        walk(&Writer::count_node);
        out_ += mosy_end::line(nodes_);
    }
    void count_node(const Item&, const std::string&) { ++nodes_; }
    size_t nodes_ = 0;

    // 65536 bytes. Sections check the size after each node or record, so out_ can grow just beyond
    // it before a flush.
    static constexpr size_t kFlushSize = 1 << 16;

    void flush() {
        stream_.write(out_.data(), static_cast<std::streamsize>(out_.size()));
        out_.clear();
    }

    // Depth first, a node before its children; stops at kMaxOidDepth.
    void walk(Line line) {
        // One frame per node on the current path: its item, the next child to try and its dotted
        // OID.
        struct Step {
            int item;
            size_t next_child;
            std::string dotted;
        };
        std::vector<Step> path;
        for (const int root : model_.roots) {
            if (!in_tree(model_.items[static_cast<size_t>(root)])) continue;
            // Each root starts its own walk, and its line is written before its children's.
            path.push_back({root, 0, std::to_string(model_.items[static_cast<size_t>(root)].number)});
            (this->*line)(model_.items[static_cast<size_t>(root)], path.back().dotted);
            while (!path.empty()) {
                Step& step = path.back();
                const Item& item = model_.items[static_cast<size_t>(step.item)];
                // All children are done, so the walk backs up to the parent.
                if (step.next_child >= item.children.size()) {
                    path.pop_back();
                    continue;
                }
                // The child index advances before the check, so a child that is left out is passed
                // over together with its whole subtree.
                const int child = item.children[step.next_child++];
                if (!in_tree(model_.items[static_cast<size_t>(child)])) continue;
                // With kMaxOidDepth frames on the path, the walk writes the message and ends,
                // skipping every remaining root as well.
                if (path.size() >= kMaxOidDepth) {
                    out_ += msg::kNestedTooDeep;
                    return;
                }
                const Item& child_item = model_.items[static_cast<size_t>(child)];
                // The child's OID extends its parent's: "1.3" and number 6 give "1.3.6".
                std::string dotted = step.dotted + "." + std::to_string(child_item.number);
                (this->*line)(child_item, dotted);
                if (out_.size() > kFlushSize) flush();
                path.push_back({child, 0, std::move(dotted)});
            }
        }
    }

    // Notifications and conformance statements are registered but make no node.
    static bool in_tree(const Item& item) {
        return item.kind != Item_Kind::notification && item.kind != Item_Kind::conformance;
    }

    std::string_view parent_name(const Item& item) const {
        // Parents are given by name, not by number, in the tree lines.
        return item.parent == kNone ? std::string_view(kRootParent) : model_.items[static_cast<size_t>(item.parent)].name;
    }

    void node_line(const Item& item, const std::string& dotted) {
        out_ += dotted + ' ' + text(item.name) + ' ' + text(parent_name(item)) + ' ';
        // A top-level item is written as a Root whatever its kind.
        if (item.parent == kNone)
            out_ += "Root";
        else if (item.kind == Item_Kind::oid_item)
            out_ += "Node";
        else if (item.kind == Item_Kind::object)
            out_ += syntax_text(item.syntax) + ' ' + access_text(item.access) + ' ' + status_text(item.status);
        else
            out_ += "**unknown or bad**";
        out_ += '\n';
    }

    // Columns are padded to 20, 16 and 15 characters: name, then parent.number, then syntax,
    // access and status.
    void extended_line(const Item& item, const std::string&) {
        out_ += format("%-20s ", text(item.name).c_str());
        if (item.parent == kNone) {
            out_ += format("%lu Root\n", ul(item.number));
            return;
        }
        const std::string reference = text(parent_name(item)) + '.' + std::to_string(item.number);
        if (item.kind == Item_Kind::oid_item) {
            out_ += reference + " Node\n";
            return;
        }
        out_ += format("%-16s ", reference.c_str());
        if (item.kind != Item_Kind::object) {
            out_ += "** unknown or bad type\n";
            return;
        }
        // A row with an INDEX lists its sequence, the number of entries and each entry inside
        // parentheses.
        if (item.syntax.kind == Syntax_Kind::sequence && item.has_index) {
            out_ += "seq " + text(item.syntax.name) + ' ' + std::to_string(item.index.size()) + " (";
            for (const Index_Item& entry : item.index) out_ += ' ' + index_text(entry);
            out_ += std::string(" ) ") + access_text(item.access) + ' ' + status_text(item.status) + '\n';
            return;
        }
        out_ += format("%-15s %-15s %s\n", syntax_text(item.syntax).c_str(), access_text(item.access),
                       status_text(item.status));
    }

    // The dotted OID of a registered item, or nothing when its chain is too deep.
    bool dotted_oid(int index, std::string& dotted) const {
        std::vector<uint32_t> numbers;
        // Collects numbers from the item up to its root, leaf first; a chain longer than
        // kMaxOidDepth fails.
        for (int at = index; at != kNone; at = model_.items[static_cast<size_t>(at)].parent) {
            if (numbers.size() >= kMaxOidDepth) return false;
            numbers.push_back(model_.items[static_cast<size_t>(at)].number);
        }
        dotted = std::to_string(numbers.back());
        for (size_t i = numbers.size() - 1; i-- > 0;) {
            dotted += '.';
            dotted += std::to_string(numbers[i]);
        }
        return true;
    }

    void traps() {
        out_ += "\nTraps\n";
        std::vector<std::string_view> enterprises;
        for (const Item& item : model_.items) {
            if (item.kind != Item_Kind::trap) continue;
            bool seen = false;
            // Each enterprise is listed once, in order of first appearance.
            for (const auto e : enterprises) seen = seen || e == item.enterprise;
            if (!seen) enterprises.push_back(item.enterprise);
        }
        if (enterprises.empty()) out_ += "  --None Defined\n";
        for (const auto enterprise : enterprises) {
            int index = kNone;
            // An enterprise with no registered item of that name prints as "0".
            std::string dotted = "0";
            for (size_t i = 0; i < model_.items.size() && index == kNone; ++i) {
                const Item& item = model_.items[i];
                // The first registered item with that name gives the OID.
                if (item.name == enterprise && item.registered) index = static_cast<int>(i);
            }
            if (index != kNone && !dotted_oid(index, dotted)) {
                // Ends the whole trap section here, without its closing line.
                out_ += msg::kNestedTooDeep;
                return;
            }
            // "name  first" then ".next" for each further component.
            const size_t dot = dotted.find('.');
            out_ += "  enterprise: " + text(enterprise) + "  " + dotted.substr(0, dot);
            if (dot != std::string::npos) out_ += dotted.substr(dot);
            out_ += '\n';
            // Traps are listed under their enterprise in model order.
            for (const Item& item : model_.items) {
                if (item.kind == Item_Kind::trap && item.enterprise == enterprise)
                    out_ += format("    trap: %s, value %lu\n", text(item.name).c_str(), ul(item.number));
            }
        }
        out_ += "**end of TRAPs**\n";
    }

    // The convention an item's syntax names, followed to the end of its chain
    // (a convention may be defined by another); null for another syntax.
    const Item* convention_of(const Item& item) const {
        const Item* found = nullptr;
        const Syntax* syntax = &item.syntax;
        // Follows at most kMaxConventionChain links and stops at a syntax that is not a resolved
        // convention. For example, an object whose syntax names convention A, where A is defined
        // by convention B, gives B.
        for (size_t depth = 0; depth < kMaxConventionChain && syntax->kind == Syntax_Kind::convention &&
                               syntax->convention != kNone;
             ++depth) {
            found = &model_.items[static_cast<size_t>(syntax->convention)];
            syntax = &found->syntax;
        }
        return found;
    }

    // The enumeration or BITS names an item's values take: its own, or
    // those of the convention its syntax names.
    int enumeration_of(const Item& item) const {
        // An item's own enumerated or BITS syntax takes precedence.
        if (item.syntax.kind == Syntax_Kind::enumerated || item.syntax.kind == Syntax_Kind::bits)
            return item.syntax.enumeration;
        // A convention defined by another convention gives none, so only objects look through the
        // chain.
        if (item.kind != Item_Kind::object) return kNone;
        const Item* convention = convention_of(item);
        if (convention == nullptr) return kNone;
        const Syntax_Kind base = convention->syntax.kind;
        // When the convention at the end of the chain is enumerated or BITS, its list is used; any
        // other base gives none.
        return base == Syntax_Kind::enumerated || base == Syntax_Kind::bits ? convention->syntax.enumeration : kNone;
    }

    void enumerations() {
        bool heading = false;
        for (const Item& item : model_.items) {
            if (item.kind != Item_Kind::object && item.kind != Item_Kind::convention) continue;
            const int enumeration = enumeration_of(item);
            if (enumeration == kNone) continue;
            if (!heading) out_ += "\n-- Enumerations\n";
            heading = true;
            const auto& values = model_.enumerations[static_cast<size_t>(enumeration)];
            // The entry is "*name count (", then one line per label with its sign and value, then
            // ")".
            out_ += format("*%s %u (\n", text(item.name).c_str(), static_cast<unsigned>(values.size()));
            for (const Enum_Item& value : values)
                out_ += format("    %-20s %s%lu\n", text(value.label).c_str(), value.negative ? "-" : "", ul(value.value));
            out_ += ")\n";
            if (out_.size() > kFlushSize) flush();
        }
        if (heading) out_ += '\n';
    }

    void conventions() {
        bool heading = false;
        for (const Item& item : model_.items) {
            if (item.kind != Item_Kind::convention) continue;
            if (!heading) out_ += "\n-- Textual Conventions\n";
            heading = true;
            // One "+name syntax" line per convention, in model order.
            out_ += format("+%-20s %s\n", text(item.name).c_str(), syntax_text(item.syntax).c_str());
        }
        if (heading) out_ += '\n';
    }

    void sequences() {
        bool heading = false;
        for (const Item& item : model_.items) {
            if (item.kind != Item_Kind::sequence) continue;
            if (!heading) out_ += "-- Sequences\n";
            heading = true;
            // The entry is "$name count {", then one member name per line, then "}".
            out_ += format("$%s %u {\n", text(item.name).c_str(), static_cast<unsigned>(item.members.size()));
            for (const Member& member : item.members) out_ += "    " + text(member.name) + '\n';
            out_ += "}\n";
            if (out_.size() > kFlushSize) flush();
        }
    }

    // The texts a node keeps for the windows and the CLI: DESCRIPTION and
    // UNITS as the node's own definition gives them, DISPLAY-HINT from the
    // convention its syntax names. Each text is one header line and its
    // pieces (see mosy_details.h), so no line is longer than the loader reads.
    void details() {
        bool heading = false;
        for (const Item& item : model_.items) {
            // Only nodes that are registered in the tree and defined here rather than imported
            // carry details.
            if (!item.registered || !in_tree(item) || item.kind == Item_Kind::imported) continue;
            // The display hint comes from the last convention in the object's chain, not from the
            // object itself.
            const Item* convention = item.kind == Item_Kind::object ? convention_of(item) : nullptr;
            const std::string_view hint = convention != nullptr ? convention->display_hint : std::string_view();
            const std::pair<const char*, std::string_view> texts[] = {
                {mosy_details::kDescription, item.description},
                {mosy_details::kUnits, item.units},
                {mosy_details::kDisplayHint, hint},
            };
            for (const auto& [field, value] : texts) {
                // Empty texts are left out, and the heading is written only once, just before the
                // first text.
                if (value.empty()) continue;
                if (!heading) out_ += std::string("\n") + mosy_details::kHeading + '\n';
                heading = true;
                mosy_details::write(out_, item.name, field, value);
            }
            if (out_.size() > kFlushSize) flush();
        }
    }

    const Mib_Model& model_;
    std::ostream& stream_;
    std::string out_;  // written out in pieces of about kFlushSize
};

}  // namespace

// The Writer holds references to the model and the stream only for the length of this call.
void write_mosy(const Mib_Model& model, std::string_view identification, std::ostream& out) {
    Writer(model, out).run(identification);
}

}  // namespace mibc
