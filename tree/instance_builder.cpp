/*
 * Gives every scalar leaf of the ISO tree one instance numbered 0. It gives every column of a
 * table row one instance per combination of its index values, with group nodes for all but the
 * last index level, sized by row counts from the table configuration. A counting walk and a making
 * walk run the same traversal. Only the making walk adds nodes, logs the names of what it made and
 * throws on a fault. The lines the configuration reports as unused are logged and returned.
 */
#include "tree/instance_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "tree/iso_tree.h"
#include "tree/table_config.h"
#include "tree/tree_exception.h"

namespace {

std::string child_name(const ISO_Object& parent, uint32_t number) {
    return parent.name + "." + std::to_string(number);
}

class Instance_Builder {
public:
    Instance_Builder(ISO_Tree& tree, std::ostream& log)
        : tree_(tree), log_(log), config_(tree.table_config_file()) {}

    std::vector<std::string> run() {
        // A first walk counts the nodes to be made, so that the tree makes
        // room for all of them at once; it asks the table configuration the
        // same questions in the same order as the second, which makes them.
        counting_ = true;
        walk();
        // counted_ matches what the making walk adds up to the point where either walk stops,
        // because fault and row_count end both walks at the same node.
        tree_.reserve(counted_);
        counting_ = false;
        walk();
        // (A tree without rows never opens the table configuration: nothing is unused.)
        std::vector<std::string> unused = config_.unused_lines();
        for (const std::string& line : unused) log_ << line << '\n';
        return unused;
    }

private:
    void walk() {
        // Depth first; a Row's columns and the instances made are not visited.
        std::vector<ISO_Object*> pending;
        if (tree_.root() != nullptr) pending.push_back(tree_.root());
        while (!pending.empty()) {
            ISO_Object* node = pending.back();
            pending.pop_back();
            // The sibling goes on the stack before the node's first child, so the node's whole
            // subtree is popped before it: a depth-first preorder visit without recursion.
            if (node->next_sibling != nullptr) pending.push_back(node->next_sibling);
            if (node->is(kind::kInstance)) {
                fault(tree_error::kInstanceOfInstance);
                return;
            }
            if (node->is(kind::kLeaf)) {
                if (!scalar(*node)) return;
            } else if (node->is(kind::kRow) && node->first_child != nullptr) {
                if (!row(static_cast<ISO_Entry&>(*node))) return;
            } else if (!node->is(kind::kRow) && node->first_child != nullptr) {
                pending.push_back(node->first_child);
            }
        }
    }

    // The counting walk stops where the making walk will raise the error.
    void fault(const char* error) {
        // While counting this just returns, and the caller's false ends the walk; the making walk
        // reaching the same node throws instead.
        if (!counting_) throw Tree_Exception(error);
    }

    // False where the walk ends.
    bool scalar(ISO_Object& leaf) {
        if (leaf.first_child != nullptr) {
            fault(tree_error::kInstanceExists);
            return false;
        }
        if (leaf.parent != nullptr && leaf.parent->is(kind::kRow)) {
            fault(tree_error::kScalarOfTabular);
            return false;
        }
        if (counting_) {
            ++counted_;
            return true;
        }
        // A scalar's single instance has number 0 and is named by the leaf with ".0" appended.
        tree_.add_child<Iso_Instance>(&leaf, 0, leaf.name + ".0");
        log_ << leaf.name << '\n';
        return true;
    }

    bool row(ISO_Entry& entry) {
        const size_t levels = entry.index_list.size();
        if (levels == 0) {
            if (counting_) return true;
            log_ << entry.name << " has no index variables: no rows created\n";
            log_ << entry.name << '\n';
            return true;
        }
        std::vector<uint32_t> counts;
        uint64_t total = 1;
        for (const std::string& variable : entry.index_list) {
            try {
                counts.push_back(config_.row_count(variable));
            } catch (const Tree_Exception&) {
                // An index variable the configuration cannot count quietly ends the counting walk,
                // and the making walk rethrows at the same place.
                if (!counting_) throw;
                return false;  // the making walk stops here with the error
            }
            // The running product is checked after each index level, before the next factor is
            // taken; counts 3 and 4 give 12 instances per column.
            total *= counts.back();
            if (total > instances::kMaxPerColumn) {
                fault(tree_error::kTooManyRows);
                return false;
            }
        }
        const uint64_t instances_per_column = total;
        // Groups: one per index value on every level but the last.
        uint64_t groups_per_column = 0;
        total = 1;
        // Sums the prefix products over every level but the last: counts 2, 3 and 4 give 2 + 6 = 8
        // groups beside 24 instances per column.
        for (size_t level = 0; level + 1 < levels; ++level) {
            total *= counts[level];
            groups_per_column += total;
            if (total > instances::kMaxPerColumn) {
                fault(tree_error::kTooManyRows);
                return false;
            }
        }
        if (counting_) {
            // Every column of the row gets the same number of nodes; three columns with counts 3
            // and 4 add 3 × (12 + 3) = 45.
            for (const ISO_Object* column = entry.first_child; column != nullptr; column = column->next_sibling)
                counted_ += instances_per_column + groups_per_column;
            return true;
        }

        for (ISO_Object* column = entry.first_child; column != nullptr; column = column->next_sibling) {
            if (levels == 1) {
                // A single index level puts instances 1 to n straight under the column, with no
                // groups; a count of 0 makes none.
                column->children.reserve(counts[0]);
                for (uint32_t i = 1; i <= counts[0]; ++i) {
                    tree_.add_child<Iso_Instance>(column, i, child_name(*column, i));
                    log_ << column->name << '\n';
                }
            } else {
                add_level(*column, counts, 0);
            }
        }
        log_ << entry.name << '\n';
        return true;
    }

    // Numbers from 1 on each level: a level other than the last makes groups and recurses into
    // each one, and the last makes instances. A column c with counts 2 and 3 gets groups c.1 and
    // c.2, and each group c.k holds instances c.k.1 to c.k.3.
    void add_level(ISO_Object& parent, const std::vector<uint32_t>& counts, size_t level) {
        const bool last = level + 1 == counts.size();
        parent.children.reserve(counts[level]);
        for (uint32_t i = 1; i <= counts[level]; ++i) {
            if (last) {
                tree_.add_child<Iso_Instance>(&parent, i, child_name(parent, i));
            } else {
                ISO_Object* group =
                    tree_.add_child<ISO_Group_Inst>(&parent, i, child_name(parent, i));
                add_level(*group, counts, level + 1);
            }
        }
    }

    ISO_Tree& tree_;
    std::ostream& log_;
    Table_Config config_;
    bool counting_ = false;
    size_t counted_ = 0;
};

}  // namespace

// A fault met by the making walk leaves as a Tree_Exception, with the nodes made before it still
// in the tree.
std::vector<std::string> create_instances(ISO_Tree& tree, std::ostream& instance_log) {
    return Instance_Builder(tree, instance_log).run();
}
