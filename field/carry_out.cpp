/*
 * Carries out a decoded field request against the object tree and fills the answer record.
 * carry_out first drops SNMP requests whose community the settings refuse. It then sends Sets to
 * one of two store paths chosen by protocol, and serves Gets and Get-nexts binding by binding.
 * Each served binding gets its value and type through read_value and remembers the node that
 * answered it. The first binding that cannot be served sets the answer's error status and index,
 * and the work stops there.
 */
#include "field/carry_out.h"

#include <optional>

#include "codec/activity_log.h"
#include "codec/received_value.h"
#include "codec/snmp_format.h"
#include "field/field_device_settings.h"
#include "tree/instance_value.h"
#include "tree/iso_tree.h"
#include "tree/oid.h"

namespace {

constexpr const char* kNoCounter64 = "A Counter64 cannot be carried by SNMPv1: no such name\n";


Iso_Instance* as_instance(ISO_Object* node) {
    return node != nullptr && node->is(kind::kInstance) ? static_cast<Iso_Instance*>(node) : nullptr;
}

// The error index counts bindings from one, so a failure at position 0 reports index 1.
void fail(Field_Answer& answer, uint32_t status, size_t position) {
    answer.error_status = status;
    answer.error_index = static_cast<uint32_t>(position + 1);
}

// The value an answer carries for an instance, as the station shows it.
void read_value(Request_Object& slot, const Iso_Instance& instance) {
    Rendered_Value rendered = render_value(instance);
    slot.name = instance.name;
    slot.value = std::move(rendered.text);
    slot.value_type = rendered.type;
}

// The identifier a Get-next starts from: as it came in an SNMP request,
// else (STMP) the node's own.
std::optional<Oid_Numbers> start_of(const Received_Binding& binding) {
    // A received OID is first turned into tree form. When that fails, the start is empty and the
    // Get-next ends with noSuchName.
    if (!binding.oid.empty()) {
        const auto tree_form = tree_from_standard(binding.oid);
        return tree_form ? decode_subidentifiers(*tree_form) : std::nullopt;
    }
    // STMP bindings carry no OID text, so the start is the identifier of the node the decoder
    // already found.
    if (binding.node != nullptr) return ISO_Tree::oid_numbers(binding.node);
    return std::nullopt;
}

// SNMPv1 has no Counter64 (RFC 3584, section 4): a Get of one finds no such
// name and a Get-next passes over it.
bool snmpv1_cannot_carry(const ISO_Object& node) {
    const Object_Type* type = object_type_of(&node);
    return type != nullptr && type->syntax_code() == syntax::kCounter64;
}

}  // namespace

Accepted_Communities Carry_Out::communities() const {
    Accepted_Communities accepted;
    // Every community is accepted until the device has one of its own, yet the names in use are
    // always listed.
    accepted.every = !settings_.enforced();
    for (size_t i = 0; i < settings_.count(); ++i) accepted.names.push_back(settings_.name(i));
    return accepted;
}

void Carry_Out::carry_out(Field_Answer& answer, Activity_Log& log, ISO_Tree& tree) const {
    // Only SNMP answers are checked against the community, since STMP carries none. A discarded
    // request becomes kind none, so the check below also returns on it.
    if (!answer.stmp && answer.kind != Answer_Kind::none && !settings_.accepts(answer.record.community)) {
        log.text(carry_out_text::kDiscarded);
        answer.kind = Answer_Kind::none;
        return;
    }
    // Refused or empty answers, and answers the decode already marked with an error, are left as
    // they are.
    if (answer.refused || answer.kind == Answer_Kind::none || answer.error_status != 0) return;
    if (answer.kind == Answer_Kind::set)
        return answer.stmp ? set_all_or_nothing(answer, log) : set_checked_first(answer, log);
    // An STMP record gets one slot per binding. An SNMP record keeps its own size, and the loop
    // stops at the shorter of the two lists.
    if (answer.stmp) answer.record.objects.resize(answer.bindings.size());
    for (size_t i = 0; i < answer.bindings.size() && i < answer.record.objects.size(); ++i) {
        Request_Object& slot = answer.record.objects[i];
        const Received_Binding& binding = answer.bindings[i];
        if (answer.kind == Answer_Kind::get) {
            Iso_Instance* instance = as_instance(binding.node);
            log.text("Getting value for instance ");
            if (instance == nullptr) {
                log.text("object unknown\n");
                return fail(answer, code_of(Snmp_Error_Status::noSuchName), i);
            }
            log.text(instance->name + "\n");
            // Only SNMP answers are refused for a Counter64 instance; STMP answers skip this
            // check.
            if (!answer.stmp && snmpv1_cannot_carry(*instance)) {
                log.text(kNoCounter64);
                return fail(answer, code_of(Snmp_Error_Status::noSuchName), i);
            }
            answer.bindings[i].answered = instance;
            read_value(slot, *instance);
        } else {
            log.text("\nGetting next object past ");
            const auto start = start_of(binding);
            log.text(binding.node != nullptr ? binding.node->name
                     : start                 ? join_dotted(*start)
                                             : std::string("object unknown"));
            const ISO_Object* next = start ? tree.instance_after(*start) : nullptr;
            // Each Counter64 instance is passed over by searching again from its own identifier,
            // so a run of them is skipped one at a time. Reaching the end of the tree gives
            // noSuchName.
            while (next != nullptr && !answer.stmp && snmpv1_cannot_carry(*next))
                next = tree.instance_after(ISO_Tree::oid_numbers(next));
            if (next == nullptr) {
                log.text(": Could not find next object!\n");
                return fail(answer, code_of(Snmp_Error_Status::noSuchName), i);
            }
            log.text(": " + next->name + "\n");
            answer.bindings[i].answered = const_cast<ISO_Object*>(next);
            read_value(slot, static_cast<const Iso_Instance&>(*next));
        }
    }
}

// An SNMP Set checks every binding before it stores any: a refused value
// leaves the whole tree as it was (RFC 1157: all or none of the bindings).
void Carry_Out::set_checked_first(Field_Answer& answer, Activity_Log& log) const {
    // All values are validated first, so the store loop below only moves the checked octets in and
    // cannot be refused halfway.
    std::vector<Checked_Value> checked(answer.bindings.size());
    for (size_t i = 0; i < answer.bindings.size(); ++i) {
        const Received_Binding& binding = answer.bindings[i];
        const Iso_Instance* instance = as_instance(binding.node);
        log.text("Setting value for instance ");
        if (instance == nullptr) {
            log.text("object unknown\n");
            return fail(answer, code_of(Snmp_Error_Status::noSuchName), i);
        }
        log.text(instance->name + "\n");
        checked[i] = check_received_value(*instance, binding.value_tag, binding.value);
        if (checked[i].result != set_result::kStored) {
            // The message appears only when earlier bindings had passed their checks. A failure on
            // the first binding leaves nothing to mention.
            if (i > 0) log.text("No value was changed.\n");
            // A check result other than kStored is used directly as the SNMP error status.
            return fail(answer, static_cast<uint32_t>(checked[i].result), i);
        }
    }
    for (size_t i = 0; i < answer.bindings.size() && i < answer.record.objects.size(); ++i) {
        // Every binding here passed the first loop, so each node is an instance.
        Iso_Instance& instance = *as_instance(answer.bindings[i].node);
        instance.value = std::move(checked[i].octets);
        answer.bindings[i].answered = &instance;
        read_value(answer.record.objects[i], instance);
    }
}

// An STMP Set stores every value or none: the first value refused puts the
// ones already stored back as they were.
void Carry_Out::set_all_or_nothing(Field_Answer& answer, Activity_Log& log) const {
    std::vector<std::pair<Iso_Instance*, Bytes>> before;
    for (size_t i = 0; i < answer.bindings.size(); ++i) {
        Received_Binding& binding = answer.bindings[i];
        Iso_Instance* instance = as_instance(binding.node);
        log.text("Setting value for instance ");
        if (instance == nullptr) {
            log.text("object unknown\n");
            fail(answer, code_of(Snmp_Error_Status::noSuchName), i);
            break;
        }
        log.text(instance->name + "\n");
        // The old value is saved before the store, so the binding being stored is put back too if
        // its store fails.
        before.emplace_back(instance, instance->value);
        const int result = store_received_value(*instance, binding.value_tag, binding.value);
        if (result != set_result::kStored) {
            fail(answer, static_cast<uint32_t>(result), i);
            break;
        }
        binding.answered = instance;
    }
    if (answer.error_status == 0) return;
    // Values are restored newest first. If one instance appears in two bindings, it ends with the
    // value it held before the first store.
    for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->value = std::move(it->second);
    // The list is empty when the first binding named no instance, so nothing was stored and no
    // message is written.
    if (!before.empty()) log.text("No value was changed.\n");
}
