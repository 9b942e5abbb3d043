/*
 * Builds the IPv4 header, then the UDP header and the datagram, into one buffer. Each checksum
 * field is first filled with zero and later overwritten with the computed sum. add_words adds
 * big-endian 16-bit words into a 32-bit running sum that can span several calls. fold carries the
 * overflow back and complements the result, so the pseudo-header and the UDP part share one sum.
 */
#include "capture/ipv4_udp.h"

namespace {

constexpr uint8_t kIpv4WithoutOptions = 0x45;  // version 4, header of five 32-bit words
constexpr uint8_t kTimeToLive = 64;
constexpr uint8_t kUdpProtocol = 17;
constexpr size_t kIpHeader = 20;
constexpr size_t kUdpHeader = 8;

void put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The ones' complement sum of 16-bit words (RFC 1071), not yet complemented.
uint32_t add_words(uint32_t sum, std::span<const uint8_t> octets) {
    for (size_t i = 0; i < octets.size(); i += 2) {
        const uint32_t high = octets[i];
        // An odd-length span is padded with a zero low octet: octets {0x12, 0x34, 0x56} add 0x1234
        // and 0x5600.
        const uint32_t low = i + 1 < octets.size() ? octets[i + 1] : 0;
        sum += (high << 8) | low;
    }
    return sum;
}

uint16_t fold(uint32_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

}  // namespace

Bytes ipv4_udp_packet(const Udp_Ends& ends, std::span<const uint8_t> datagram) {
    const size_t udp_length = kUdpHeader + datagram.size();
    Bytes packet;
    packet.reserve(kIpHeader + udp_length);
    packet.push_back(kIpv4WithoutOptions);
    packet.push_back(0);  // type of service
    put16(packet, static_cast<uint32_t>(kIpHeader + udp_length));
    put16(packet, 0);       // identification
    put16(packet, 0x4000);  // don't fragment
    packet.push_back(kTimeToLive);
    packet.push_back(kUdpProtocol);
    put16(packet, 0);  // header checksum, below
    packet.insert(packet.end(), ends.source_address.begin(), ends.source_address.end());
    packet.insert(packet.end(), ends.destination_address.begin(), ends.destination_address.end());
    // The checksum field is still zero here, so summing all 20 octets gives the same result as
    // leaving that field out.
    const uint16_t header_sum = fold(add_words(0, std::span(packet).first(kIpHeader)));
    packet[10] = static_cast<uint8_t>(header_sum >> 8);
    packet[11] = static_cast<uint8_t>(header_sum);

    const size_t udp_start = packet.size();
    put16(packet, ends.source_port);
    put16(packet, ends.destination_port);
    put16(packet, static_cast<uint32_t>(udp_length));
    put16(packet, 0);  // checksum, below
    packet.insert(packet.end(), datagram.begin(), datagram.end());
    // The pseudo-header: both addresses, the protocol and the UDP length.
    uint32_t sum = add_words(0, ends.source_address);
    sum = add_words(sum, ends.destination_address);
    // The protocol and the length each stand for one 16-bit pseudo-header word whose high octet is
    // zero, so they are added as plain numbers.
    sum += kUdpProtocol + static_cast<uint32_t>(udp_length);
    sum = add_words(sum, std::span(packet).subspan(udp_start));
    uint16_t udp_sum = fold(sum);
    if (udp_sum == 0) udp_sum = 0xFFFF;  // zero would say "no checksum"
    packet[udp_start + 6] = static_cast<uint8_t>(udp_sum >> 8);
    packet[udp_start + 7] = static_cast<uint8_t>(udp_sum);
    return packet;
}
