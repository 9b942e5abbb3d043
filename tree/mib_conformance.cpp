/*
 * Checks a received value against what its object's MIB declares, and from the same checks picks
 * the value a never-set instance goes out with. mib_breach finds the object type through the
 * instance's leaf and dispatches on its syntax code. never_set_value proposes its syntax's zero
 * and asks mib_breach about it. Only when that zero breaches does it work out an allowed value
 * from the enumeration, range or size. Syntaxes without a case, such as OBJECT IDENTIFIER, are
 * never reported as breaches.
 */
#include "tree/mib_conformance.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "tree/iso_object.h"
#include "tree/object_type.h"

namespace {

// A two's complement number of at most eight octets.
std::optional<int64_t> signed_number(const Bytes& content) {
    if (content.empty() || content.size() > 8) return std::nullopt;
    // Sign extension: the bits start as all ones when the first octet's top bit is set. So {0xFF,
    // 0x38} becomes ...FF38, which is -200; with eight octets the preset bits are all shifted out.
    uint64_t bits = (content.front() & 0x80) != 0 ? ~uint64_t{0} : 0;
    for (uint8_t octet : content) bits = bits << 8 | octet;
    return static_cast<int64_t>(bits);
}

// A range written in the syntax ("INTEGER (0..255)"), not a size.
bool has_range(const Object_Type& type) {
    // A SIZE constraint also contains "..", so its presence rules the text out as a value range.
    return type.syntax.find("..") != std::string::npos && type.syntax.find("SIZE") == std::string::npos;
}

std::optional<std::string> integer_breach(const Iso_Instance& instance, const Object_Type& type, const Bytes& value) {
    const auto number = signed_number(value);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::string("the value does not fit in a 32-bit INTEGER");
    const auto* leaf = static_cast<const ISO_Leaf*>(owning_leaf(&instance));
    // An enumeration replaces the range test: when the leaf has one, only membership counts.
    if (leaf != nullptr && !leaf->enumeration.empty()) {
        for (const Enum_Entry& entry : leaf->enumeration)
            if (entry.value == *number) return std::nullopt;
        return std::to_string(*number) + " is none of the enumeration's values";
    }
    if (has_range(type) && (*number < type.lower.value() || *number > type.upper.value()))
        return std::to_string(*number) + " is outside " + std::to_string(type.lower.value()) + ".." +
               std::to_string(type.upper.value());
    return std::nullopt;
}

std::optional<std::string> unsigned_breach(const Bytes& value) {
    // The content is two's complement, so 4294967295 needs five octets, 00 FF FF FF FF. A set top
    // bit on the first octet means a negative number and is refused, as is an empty value.
    const bool too_long = value.size() > 5 || (value.size() == 5 && value.front() != 0x00);
    if (value.empty() || too_long || (value.front() & 0x80) != 0)
        return std::string("the value is not a number of 0 to 4294967295");
    return std::nullopt;
}

const Bytes kZero = {0x00};
constexpr std::string_view kInvalidLabel = "invalid";
const Bytes kZeroAddress = {0x00, 0x00, 0x00, 0x00};

Bytes integer_octets(int64_t value) {
    Bytes out;
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
    // Octets that only repeat the sign go.
    while (out.size() > 1 && ((out[0] == 0x00 && out[1] < 0x80) || (out[0] == 0xFF && out[1] >= 0x80)))
        out.erase(out.begin());
    return out;
}

}  // namespace

Bytes never_set_value(const Iso_Instance& instance) {
    const Object_Type* type = object_type_of(&instance);
    const int code = type != nullptr ? type->syntax_code() : syntax::kUnknown;
    // An IpAddress gets four zero octets without any MIB check.
    if (code == syntax::kIpAddress) return kZeroAddress;
    // A number as 0; an identifier as 0.0, the first two arcs in one octet.
    const Bytes zero = syntax::is_number(code) || code == syntax::kObjectId ? kZero : Bytes{};
    // With no object type, or when the zero passes, the zero is the answer; only a breach goes on
    // to look for an allowed value.
    if (type == nullptr || !mib_breach(instance, zero)) return zero;
    if (code == syntax::kInteger) {
        const auto* leaf = static_cast<const ISO_Leaf*>(owning_leaf(&instance));
        if (leaf != nullptr && !leaf->enumeration.empty()) {
            // A row never created reads as "invalid" where the enumeration has
            // it (the SNMPv1 way to say a row is not in use), else as the first.
            for (const Enum_Entry& entry : leaf->enumeration)
                if (entry.label == kInvalidLabel) return integer_octets(entry.value);
            return integer_octets(leaf->enumeration.begin()->value);
        }
        // Zero always fits in 32 bits, so with no enumeration the breach came from the range, and
        // the lower bound is the first allowed number.
        return integer_octets(type->lower.value());
    }
    // Any other breaching syntax with a SIZE gets its shortest allowed length in zero octets; for
    // example, SIZE (4..8) gives four.
    if (const auto size = type->size_range()) return Bytes(size->least, 0x00);
    return zero;
}

std::optional<std::string> mib_breach(const Iso_Instance& instance, const Bytes& value) {
    const Object_Type* type = object_type_of(&instance);
    if (type == nullptr) return std::nullopt;
    switch (type->syntax_code()) {
        case syntax::kInteger:
            return integer_breach(instance, *type, value);
        case syntax::kCounter:
        case syntax::kGauge:
        case syntax::kTimeTicks:
            return unsigned_breach(value);
        case syntax::kIpAddress:
            if (value.size() != 4) return std::to_string(value.size()) + " octets are not an address of 4";
            return std::nullopt;
        case syntax::kOctetString:
            // Only an OCTET STRING with a declared size is checked; without one, any length
            // passes.
            if (const auto size = type->size_range(); size && !size->allows(value.size()))
                return std::to_string(value.size()) + " octets are outside the size " + std::to_string(size->least) +
                       ".." + std::to_string(size->most);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}
