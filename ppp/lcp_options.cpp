/*
 * Builds the LCP option octets of this side's Configure-Request from an Lcp_Options set, and
 * splits and judges the options of a peer's Configure-Request. parse_options turns received octets
 * into a list of type and value pairs. check_request maps that list to an event: acknowledge, nak
 * or reject. nak_options and reject_options build the answer's options from the same list. The
 * fixed arrays at the top serve both as the octets this side sends and as the only values a peer's
 * request may carry to be acknowledged.
 */
#include "ppp/lcp_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

// The octets of the options this side sends with fixed values.
constexpr std::array<uint8_t, 4> kMruOption = {0x01, 0x04, 0x05, 0xDC};  // 1500, what a Nak proposes
constexpr std::array<uint8_t, 5> kChapMd5Option = {0x03, 0x05, 0xC2, 0x23, 0x05};
constexpr std::array<uint8_t, 4> kQualityOption = {0x04, 0x04, 0xC0, 0x25};
constexpr std::array<uint8_t, 2> kPfcOption = {0x07, 0x02};
constexpr std::array<uint8_t, 2> kAcfcOption = {0x08, 0x02};

// The values a peer's request must carry to be acknowledged, and the
// options a Nak proposes in their place.
constexpr std::array<uint8_t, 2> kAcceptedMru = {0x05, 0xDC};
constexpr std::array<uint8_t, 4> kAcceptedAccm = {0x00, 0x00, 0x00, 0x00};
constexpr std::array<uint8_t, 3> kAcceptedAuthentication = {0xC2, 0x23, 0x05};
constexpr std::array<uint8_t, 6> kNakAccm = {0x02, 0x06, 0x00, 0x00, 0x00, 0x00};
constexpr uint32_t kEveryControlCharacter = 0xFFFFFFFF;  // the map RFC 1662 starts from

// Types a Configure-Reject copies unchanged.
constexpr std::array<uint8_t, 6> kCopiedOnReject = {
    lcp_option::kReserved,    lcp_option::kFcsAlternatives, lcp_option::kSelfDescribingPad,
    lcp_option::kNumberedMode, lcp_option::kCallback,       lcp_option::kFurtherFlag};

// These are the type and length octets. Every length on the line counts them, so a value is length
// minus 2 octets long.
constexpr size_t kOptionHeader = 2;

// The four-iterator std::equal also compares sizes. A value {0x05, 0xDC, 0x00} therefore does not
// equal kAcceptedMru, even though it starts with it.
template <size_t N>
bool equals(const Ppp_Bytes& value, const std::array<uint8_t, N>& expected) {
    return std::equal(value.begin(), value.end(), expected.begin(), expected.end());
}

template <size_t N>
void append(Ppp_Bytes& out, const std::array<uint8_t, N>& octets) {
    out.insert(out.end(), octets.begin(), octets.end());
}

// An option of a type and a value of `size` octets, most significant first.
void append_option(Ppp_Bytes& out, uint8_t type, uint32_t value, size_t size) {
    out.push_back(type);
    out.push_back(static_cast<uint8_t>(kOptionHeader + size));
    // Writes the low `size` octets of value. For 0x12345678 and size 4, i runs 3, 2, 1, 0 and the
    // shifts give 12 34 56 78. Higher bits are dropped, which is why callers clamp values such as
    // the MRU first.
    for (size_t i = size; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Folds the octets most significant first. With more than four octets the earlier ones shift out
// of the 32 bits, which is why magic_to_nak also checks the size.
uint32_t number_of(const Ppp_Bytes& value) {
    uint32_t number = 0;
    for (uint8_t octet : value) number = number << 8 | octet;
    return number;
}

// A magic number a peer may not keep: none (zero), or this side's own, which
// says the link may be looped back (RFC 1661 section 6.4).
bool magic_to_nak(const Ppp_Bytes& value, uint32_t ours) {
    const uint32_t theirs = number_of(value);
    // A value that is not four octets long is never naked here. When ours is 0 (no magic number
    // offered), equality with ours is not tested.
    return value.size() == 4 && (theirs == 0 || (ours != 0 && theirs == ours));
}

}  // namespace

// Byte fields enable their type only at exactly 1, so a value of 2 leaves the option off.
std::vector<uint8_t> Lcp_Options::enabled_types() const {
    std::vector<uint8_t> types;
    const auto enable = [&](bool on, uint8_t type) {
        if (on) types.push_back(type);
    };
    enable(maximum_receive_unit != 0, lcp_option::kMaximumReceiveUnit);
    enable(!async_control_character_map.empty(), lcp_option::kAsyncControlCharacterMap);
    enable(authentication_protocol != 0, lcp_option::kAuthenticationProtocol);
    enable(quality_protocol != 0, lcp_option::kQualityProtocol);
    enable(magic_number != 0, lcp_option::kMagicNumber);
    enable(protocol_field_compression == 1, lcp_option::kProtocolFieldCompression);
    enable(address_control_field_compression == 1, lcp_option::kAddressControlFieldCompression);
    enable(reserved != 0, lcp_option::kReserved);
    enable(fcs_alternatives != 0, lcp_option::kFcsAlternatives);
    enable(self_describing_pad == 1, lcp_option::kSelfDescribingPad);
    enable(numbered_mode == 1, lcp_option::kNumberedMode);
    enable(callback == 1, lcp_option::kCallback);
    enable(further_flag == 1, lcp_option::kFurtherFlag);
    return types;
}

uint32_t control_character_map(const std::string& text) {
    std::string_view digits = text;
    // std::from_chars with base 16 does not accept a "0x" prefix, so the prefix is stripped first.
    if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X") digits.remove_prefix(2);
    uint32_t map = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), map, 16);
    // The empty check catches both "" and "0x". A parse error, more than eight hex digits (out of
    // range) or trailing text such as "FF g" all give the full map. For example, "0x000A0000"
    // gives 0x000A0000, and "xyz" gives 0xFFFFFFFF.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return kEveryControlCharacter;
    return map;
}

Ppp_Bytes encode_request_options(const Lcp_Options& options, uint32_t magic_number) {
    Ppp_Bytes out;
    for (uint8_t type : options.enabled_types()) {
        switch (type) {
        case lcp_option::kMaximumReceiveUnit:
            // The MRU has two octets on the line, so 70000 is sent as 0xFFFF (65535).
            append_option(out, type, std::min<uint32_t>(options.maximum_receive_unit, 0xFFFF), 2);
            break;
        case lcp_option::kAsyncControlCharacterMap:
            append_option(out, type, control_character_map(options.async_control_character_map), 4);
            break;
        // Whatever protocol the set names, the option offers CHAP with MD5.
        case lcp_option::kAuthenticationProtocol: append(out, kChapMd5Option); break;
        case lcp_option::kQualityProtocol: append(out, kQualityOption); break;
        // The value comes from the argument, the link's current magic number. The field in the set
        // only decides whether the option is sent.
        case lcp_option::kMagicNumber: append_option(out, type, magic_number, 4); break;
        case lcp_option::kProtocolFieldCompression: append(out, kPfcOption); break;
        case lcp_option::kAddressControlFieldCompression: append(out, kAcfcOption); break;
        default: break;  // enabled, but sent as no octets
        }
    }
    return out;
}

std::variant<std::vector<Lcp_Option>, std::string> parse_options(std::span<const uint8_t> octets) {
    std::vector<Lcp_Option> options;
    size_t at = 0;
    // Consider {01 04 05 DC 07 02}. It gives type 1 with value 05 DC, then type 7 with an empty
    // value. {01 05 05 DC} is refused as running past the end.
    while (at < octets.size()) {
        if (octets.size() - at < kOptionHeader) return std::string(lcp_refusal::kOptionPastEnd);
        const size_t length = octets[at + 1];
        // Without this check, a length of 0 would never advance `at` and the loop would not end.
        if (length < kOptionHeader) return std::string(lcp_refusal::kOptionTooShort);
        if (length > octets.size() - at) return std::string(lcp_refusal::kOptionPastEnd);
        const auto value = octets.subspan(at + kOptionHeader, length - kOptionHeader);
        options.push_back({octets[at], Ppp_Bytes(value.begin(), value.end())});
        at += length;
    }
    return options;
}

// Each option is judged on its own. The first type outside 1 to 5 ends the check with rcr_rej, so
// a request that has both a bad MRU and an unknown type is rejected, not naked.
Request_Check check_request(const std::vector<Lcp_Option>& options, uint32_t our_magic) {
    Request_Check check;
    bool nak = false;
    for (const Lcp_Option& option : options) {
        switch (option.type) {
        case lcp_option::kMaximumReceiveUnit: nak |= !equals(option.value, kAcceptedMru); break;
        case lcp_option::kAsyncControlCharacterMap: nak |= !equals(option.value, kAcceptedAccm); break;
        case lcp_option::kAuthenticationProtocol: nak |= !equals(option.value, kAcceptedAuthentication); break;
        // Any quality protocol is naked, whatever its value.
        case lcp_option::kQualityProtocol: nak = true; break;
        case lcp_option::kMagicNumber:
            check.has_magic_number = true;
            // The value is recorded even when it will be naked. With several magic number options,
            // the last one is kept.
            check.magic_number = option.value;
            nak |= magic_to_nak(option.value, our_magic);
            break;
        default:  // type 0, and 6 and above
            check.event = Lcp_Event::rcr_rej;
            return check;
        }
    }
    check.event = nak ? Lcp_Event::rcr_nak : Lcp_Event::rcr_plus;
    return check;
}

// Mirrors check_request. Acceptable options are left out, each unacceptable one is replaced by
// this side's proposal, and the walk stops at the same first unknown type.
Ppp_Bytes nak_options(const std::vector<Lcp_Option>& options, uint32_t our_magic, uint32_t proposed_magic) {
    Ppp_Bytes out;
    for (const Lcp_Option& option : options) {
        switch (option.type) {
        case lcp_option::kMaximumReceiveUnit:
            if (!equals(option.value, kAcceptedMru)) append(out, kMruOption);
            break;
        case lcp_option::kAsyncControlCharacterMap:
            if (!equals(option.value, kAcceptedAccm)) append(out, kNakAccm);
            break;
        case lcp_option::kAuthenticationProtocol:
            if (!equals(option.value, kAcceptedAuthentication)) append(out, kChapMd5Option);
            break;
        case lcp_option::kQualityProtocol: append(out, kQualityOption); break;
        case lcp_option::kMagicNumber:
            if (magic_to_nak(option.value, our_magic)) append_option(out, option.type, proposed_magic, 4);
            break;
        default: return out;  // the options so far form the Nak
        }
    }
    return out;
}

Ppp_Bytes reject_options(const std::vector<Lcp_Option>& options) {
    Ppp_Bytes out;
    for (const Lcp_Option& option : options) {
        // Listed types are copied with their values. Types 7 and 8 are sent as their fixed two
        // octets, with any value dropped. Any other type is left out.
        if (std::find(kCopiedOnReject.begin(), kCopiedOnReject.end(), option.type) != kCopiedOnReject.end()) {
            out.push_back(option.type);
            // The value came from parse_options, where the length was at most 255, so this sum
            // fits in one octet.
            out.push_back(static_cast<uint8_t>(option.value.size() + kOptionHeader));
            out.insert(out.end(), option.value.begin(), option.value.end());
        } else if (option.type == lcp_option::kProtocolFieldCompression) {
            append(out, kPfcOption);
        } else if (option.type == lcp_option::kAddressControlFieldCompression) {
            append(out, kAcfcOption);
        }
    }
    return out;
}
