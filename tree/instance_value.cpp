/*
 * Turns value text into the content octets an instance stores, and stored octets back into text,
 * by syntax code. Setting goes through octets_from_text. It first tries a dotted quad when the
 * instance's object is an IpAddress, then parses by the code the caller gives, checking INTEGER
 * against the object's range. value_octets_from_text runs the same parsers with no object, so no
 * range or access rule applies. render_value reads the object's own syntax, not the caller's code,
 * so text set under one code can come back rendered under another.
 */
#include "tree/instance_value.h"

#include <charconv>
#include <limits>
#include <optional>

#include "tree/iso_object.h"
#include "tree/text_number.h"
#include "tree/value_text.h"

namespace {

// Both bounds are kept as int64_t so the parsed signed number compares against either end without
// conversion.
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();

// A non-negative number within the range goes as unsigned contents, a
// negative one as signed contents without a range test.
std::optional<Bytes> integer_octets(std::string_view text, const Object_Type* type) {
    const auto number = whole_signed_decimal(text);
    if (!number) return std::nullopt;
    if (*number < 0) {
        if (*number < kInt32Min) return std::nullopt;
        return encode_signed(static_cast<int32_t>(*number));
    }
    // The object's range is tested only when an object is passed and the number is non-negative;
    // for example, 300 against 0..255 gives nothing.
    if (type != nullptr && (*number < type->lower.value() || *number > type->upper.value()))
        return std::nullopt;
    if (*number > kUint32Max) return std::nullopt;
    return encode_unsigned(static_cast<uint32_t>(*number));
}

std::optional<Bytes> counter_octets(std::string_view text) {
    const auto number = whole_signed_decimal(text);
    // Counter text may run from -2147483648 to 4294967295; a negative number is stored with the
    // signed encoding.
    if (!number || *number < kInt32Min || *number > kUint32Max) return std::nullopt;
    if (*number < 0) return encode_signed(static_cast<int32_t>(*number));
    return encode_unsigned(static_cast<uint32_t>(*number));
}

std::optional<Bytes> unsigned_octets(std::string_view text) {
    const auto number = whole_signed_decimal(text);
    if (!number || *number < 0 || *number > kUint32Max) return std::nullopt;
    return encode_unsigned(static_cast<uint32_t>(*number));
}

std::optional<Bytes> counter64_octets(std::string_view text) {
    uint64_t number = 0;
    // from_chars takes no sign or leading space and must consume the whole text, so "-1", " 5" and
    // "5x" give nothing, as does a number above 2^64 - 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return encode_unsigned64(number);
}

std::optional<Bytes> octets_from_text(int syntax_code, std::string_view text, const Object_Type* type) {
    // An address written as a dotted quad is its four octets, whatever the
    // text's type says; any other text goes by the type.
    if (type != nullptr && type->syntax_code() == syntax::kIpAddress) {
        if (auto address = ip_address_from_text(text)) return address;
    }
    switch (syntax_code) {
        case syntax::kInteger:
            return integer_octets(text, type);
        case syntax::kCounter:
            return counter_octets(text);
        case syntax::kGauge:
        case syntax::kTimeTicks:
            return unsigned_octets(text);
        case syntax::kCounter64:
            return counter64_octets(text);
        case syntax::kObjectId:
            return ber_oid_from_dotted(text);
        case syntax::kDisplayText:
            return Bytes(text.begin(), text.end());
        default:
            // Any syntax not listed is read as hex octet text, including IpAddress text that was
            // not a dotted quad.
            return bytes_from_hex_text(text);
    }
}

}  // namespace

std::optional<Bytes> value_octets_from_text(int syntax_code, std::string_view text) {
    switch (syntax_code) {
        case syntax::kInteger:
        case syntax::kCounter:
        case syntax::kGauge:
        case syntax::kTimeTicks:
        case syntax::kObjectId:
        case syntax::kDisplayText:
            // With no object type, INTEGER text gets no range check and the dotted-quad step is
            // skipped.
            return octets_from_text(syntax_code, text, nullptr);
        case syntax::kIpAddress:
            if (auto address = ip_address_from_text(text)) return address;
            return whole_hex_text(text);
        default:
            return whole_hex_text(text);
    }
}

int text_type_of(const Iso_Instance& instance) {
    const Object_Type* type = object_type_of(&instance);
    if (type == nullptr) return syntax::kUnknown;
    if (type->is_display_text()) return syntax::kDisplayText;
    return type->syntax_code();
}

int set_value_from_text(Iso_Instance& instance, int syntax_code, std::string_view text,
                        const std::string* setter_text) {
    const Object_Type* type = object_type_of(&instance);
    // Read-only is refused only for an instance that has a parent; one with none can be set
    // whatever its access.
    if (instance.parent != nullptr && type != nullptr && type->read_only()) return set_result::kReadOnly;
    auto octets = octets_from_text(syntax_code, text, type);
    if (!octets) return set_result::kBadValue;
    // Assignment waits for a successful parse, and the instance text changes only after it, so a
    // failed set touches neither.
    instance.value = std::move(*octets);
    if (setter_text != nullptr) instance.instance_text = *setter_text;
    return set_result::kStored;
}

Rendered_Value render_value(const Iso_Instance& instance) {
    const Object_Type* type = object_type_of(&instance);
    const int code = type != nullptr ? type->syntax_code() : syntax::kUnknown;
    // Every numeric syntax is read back as two's complement decimal and reported as type 2
    // (INTEGER), whatever its own syntax.
    if (syntax::is_number(code)) return {decimal_from_twos_complement(instance.value), syntax::kInteger};
    switch (code) {
        case syntax::kObjectId:
            return {dotted_from_ber_oid(instance.value), syntax::kObjectId};
        case syntax::kIpAddress:
            // Only a four-octet value renders as a dotted quad; any other length falls through to
            // the printable-or-hex rule.
            if (instance.value.size() == 4) return {dotted_quad(instance.value), syntax::kDisplayText};
            [[fallthrough]];
        default:
            if (all_printable(instance.value))
                return {std::string(instance.value.begin(), instance.value.end()), syntax::kDisplayText};
            return {hex_text(instance.value), syntax::kOctetString};
    }
}
