/*
 * Gives an object entry its BER pieces: the syntax tag from the instance's type, the identifier in
 * tree form, an object-identifier element in standard or NEMA form, and the value element. An
 * entry with a tree instance takes these from the instance. Otherwise the entry's own identifier,
 * syntax and value are used.
 */
#include "codec/value_tlv.h"

#include "tree/mib_conformance.h"

#include "codec/ber.h"
#include "codec/oid_forms.h"
#include "codec/stmf_exception.h"
#include "tree/iso_object.h"

uint8_t syntax_tag_of(const ISO_Object* instance) {
    const Object_Type* type = object_type_of(instance);
    // An object without a type gives tag 0.
    return type != nullptr ? static_cast<uint8_t>(type->syntax_code()) : 0;
}

Bytes tree_form_of(const Object_Entry& entry) {
    return entry.instance != nullptr ? tree_form_of(*entry.instance) : entry.identifier;
}

namespace {

void oid_tlv(const Bytes& content, Bytes& out) {
    // out must come in empty; a filled buffer is refused by throwing rather than overwritten.
    if (!out.empty()) throw InvalidReferenceException(value_tlv_text::kModified);
    out = wrap(ber::kObjectIdentifier, content);
}

}  // namespace

void standard_oid_tlv(const Bytes& tree_form, Bytes& out) { oid_tlv(standard_from_tree(tree_form), out); }

void nema_oid_tlv(const Bytes& tree_form, Bytes& out) { oid_tlv(nema_from_tree(tree_form), out); }

Value_Parts value_parts(const Object_Entry& entry) {
    // Holders and non-instance nodes fall through to the entry's own syntax and value.
    if (entry.instance != nullptr && !entry.holder && entry.instance->is(kind::kInstance)) {
        const auto& instance = static_cast<const Iso_Instance&>(*entry.instance);
        const uint8_t tag = syntax_tag_of(&instance);
        if (!instance.value.empty()) return {tag, instance.value, nullptr};
        // An instance that was never given a value goes as one its MIB
        // allows, so that the element is valid BER and a valid value.
        auto made = std::make_shared<const Bytes>(never_set_value(instance));
        // The third part holds the made bytes, keeping them alive for as long as the returned
        // parts are used.
        return {tag, *made, made};
    }
    return {entry.syntax, entry.value, nullptr};
}

Bytes value_tlv(const Object_Entry& entry) {
    const Value_Parts parts = value_parts(entry);
    // The content is copied into fresh Bytes before being wrapped with the tag.
    return wrap(parts.tag, Bytes(parts.content.begin(), parts.content.end()));
}

Standard_Oid standard_oid_of(const Object_Entry& entry) {
    // The instance is preferred over the entry's identifier, as in tree_form_of.
    return entry.instance != nullptr ? Standard_Oid(*entry.instance) : Standard_Oid(entry.identifier);
}
