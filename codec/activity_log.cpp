/*
 * Builds readable descriptions of BER fields into the string that out_ points at. describe_octets
 * chooses a headline by tag, gives sizes through units, and gets value text from file-local
 * helpers for big-endian numbers, counters and characters. Object identifiers are named through
 * the tree. describe_octets, hex_octets, low_nibble_line and insert return at once when out_ is
 * null.
 */
#include "codec/activity_log.h"

#include "base/hex_byte.h"

#include "codec/ber.h"
#include "codec/oid_forms.h"
#include "tree/iso_tree.h"
#include "tree/value_text.h"

// Writes through out_ without a check, so it may be called only while there is an output string.
void Activity_Log::append_hex_byte(int k, uint8_t byte, std::string_view suffix) {
    indent(k);
    ::append_hex_byte(*out_, byte);
    *out_ += ' ';
    *out_ += suffix;
}

void Activity_Log::hex_octets(int k, std::span<const uint8_t> bytes, std::string_view suffix) {
    if (out_ == nullptr) return;
    indent(k);
    for (uint8_t byte : bytes) {
        ::append_hex_byte(*out_, byte);
        *out_ += ' ';
    }
    *out_ += suffix;
}

void Activity_Log::unsigned_number(uint32_t value) { text(std::to_string(value)); }

void Activity_Log::signed_number(int32_t value) { text(std::to_string(value)); }

void Activity_Log::insert(size_t position, std::string_view s) {
    // A position past the end is clamped, so the text is then appended.
    if (out_ != nullptr) out_->insert(std::min(position, out_->size()), s);
}

// Nibbles 0, 1 to 13 and 14 each get their own line. Any other value leaves only the heading, and
// the closing break adds a blank line in every case.
void Activity_Log::low_nibble_line(int nibble, int k) {
    if (out_ == nullptr) return;
    indent(k);
    text("Lo order nibble indicates: ");
    if (nibble == 0) {
        text("OID encoded from the NEMA node.\n");
    } else if (nibble >= 1 && nibble <= 13) {
        text("Dynamic Object Number ");
        unsigned_number(static_cast<uint32_t>(nibble));
        text("\n");
    } else if (nibble == 14) {
        text("OID encoded from the ROOT node.\n");
    }
    text("\n");
}

void Activity_Log::units(size_t n) {
    text(std::to_string(n));
    text(n == 1 ? " byte. " : " bytes. ");
}

// Looks first below the tree form of the NEMA node, then by the standard form; an empty name means
// neither matched.
std::string Activity_Log::object_name_of(std::span<const uint8_t> content) const {
    if (ISO_Object* nema = tree_->find_by_tree_form(oid_form::kNemaNode)) {
        if (const ISO_Object* node = tree_->find_by_tree_form(content, nema)) return node->name;
    }
    if (const ISO_Object* node = tree_->find_by_standard(content)) return node->name;
    return "";
}

namespace {

uint32_t big_endian(std::span<const uint8_t> content, size_t from) {
    uint32_t value = 0;
    // Bytes beyond four shift the oldest ones out, so only the last four remain in the result.
    for (size_t i = from; i < content.size(); ++i) value = value << 8 | content[i];
    return value;
}

// Counter, Gauge and TimeTicks: up to four bytes as they stand; five bytes
// only as a 00 in front of a value with its top bit set.
std::string unsigned_value_text(std::span<const uint8_t> content) {
    const size_t n = content.size();
    if (n <= 4) return std::to_string(big_endian(content, 0));
    if (n == 5) {
        // Five bytes skip content[0], so 00 80 00 00 00 gives 2147483648, while a second byte
        // below 0x80 is refused.
        if (content[1] < 0x80) return "Invalid Length, second byte of 5-byte counter must be >= 0x80";
        return std::to_string(big_endian(content, 1));
    }
    return "Invalid Length";
}

// A Counter64: up to eight octets, nine only with a 00 in front.
std::string counter64_value_text(std::span<const uint8_t> content) {
    const size_t n = content.size();
    // Nine octets pass only with a leading 00, which shifts out of the 64 bits, so any accepted
    // length fits a uint64_t.
    if (n > 9 || (n == 9 && content[0] != 0x00)) return "Invalid Length";
    uint64_t value = 0;
    for (uint8_t octet : content) value = value << 8 | octet;
    return std::to_string(value);
}

// Octets shown as characters; a NUL would end the text that carries them.
std::string as_characters(std::span<const uint8_t> content) {
    std::string text(content.begin(), content.end());
    for (char& c : text)
        if (c == '\0') c = '.';
    return text;
}

}  // namespace

std::string Activity_Log::describe_field(uint8_t tag, size_t n, const Bytes& content, int k) {
    return describe_octets(tag, n, content, k);
}

std::string Activity_Log::describe_octets(uint8_t tag, size_t n, std::span<const uint8_t> content, int k) {
    if (out_ == nullptr) return "";
    std::string name;
    switch (tag) {
        case ber::kInteger: {
            if (n > 0) {
                text("INTEGER of ");
                units(n);
                indent(k + 1);
            }
            text("Value = ");
            if (n <= 4) {
                int64_t value = big_endian(content, 0);
                // Two's complement by hand: the two bytes FF 38 read as 65336, and the set top bit
                // subtracts 65536, giving -200. No bytes give 0.
                if (n > 0 && content.front() >= 0x80) value -= int64_t{1} << (8 * n);
                signed_number(static_cast<int32_t>(value));
            } else {
                text("The value is greater than 4 billion");
            }
            break;
        }
        case ber::kOctetString:
            if (n > 0) {
                text("OCTET STRING of ");
                units(n);
                indent(k + 1);
                // Only the first byte decides whether the ASCII line is shown, when it lies from
                // '0' to 'z'.
                if (content.front() >= 0x30 && content.front() <= 0x7A) {
                    text("\n    ASCII translation: ");
                    text(as_characters(content));
                }
            }
            break;
        case ber::kNull:
            if (n > 0) {
                text("NULL TYPE of ");
                units(n);
            }
            break;
        case ber::kObjectIdentifier:
            if (n > 0) {
                text("\n      OBJECT IDENTIFIER of ");
                units(n);
                indent(k + 1);
            }
            text("\n      Object Name = ");
            // The object name is the only value returned; every other tag returns an empty string.
            name = object_name_of(content);
            text(name.empty() ? trace_text::kObjectNotFound : name);
            break;
        case ber::kSequence:
            if (n > 0) {
                text("SEQUENCE or SEQUENCE OF of ");
                text(std::to_string(n));
                text(" bytes.  Definition:");
            }
            break;
        case ber::kIpAddress:
            if (n > 0) {
                text("IP ADDRESS of ");
                text(std::to_string(n));
                text(" bytes. ");
                indent(k + 1);
            }
            text("Value = ");
            if (n == 4) {
                for (uint8_t byte : content) text(std::to_string(byte) + ".");
                text("\n");
            } else {
                text("Invalid IP Address Legth");
            }
            break;
        case ber::kCounter:
        case ber::kGauge:
        case ber::kTimeTicks:
        case ber::kCounter64:
            if (n > 0) {
                text(tag == ber::kCounter     ? "COUNTER of "
                     : tag == ber::kGauge     ? "GAUGE of "
                     : tag == ber::kCounter64 ? "COUNTER64 of "
                                              : "TIME TICKS of ");
                units(n);
                indent(k + 1);
            }
            text("Value = ");
            // Counter64 may take eight or nine octets and the others at most five, so each goes to
            // its own checker.
            text(tag == ber::kCounter64 ? counter64_value_text(content) : unsigned_value_text(content));
            break;
        case ber::kOpaque:
            if (n > 0) {
                text("OPAQUE of ");
                units(n);
            }
            break;
        default:
            if (n > 0) {
                text("Unknown Type of ");
                units(n);
            }
            break;
    }
    // Every case, with or without content, ends with one line break.
    text("\n");
    return name;
}
