// An SNMP datagram as the IPv4/UDP packet a capture holds: the sockets read
// and write only the datagram, so the capture writes the headers around it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/bytes.h"

struct Udp_Ends {
    std::array<uint8_t, 4> source_address{127, 0, 0, 1};
    std::array<uint8_t, 4> destination_address{127, 0, 0, 1};
    uint16_t source_port = 0;
    uint16_t destination_port = 0;
};

// The packet: a 20-octet IPv4 header (TTL 64, no fragments), the UDP header
// and the datagram, both checksums computed.
Bytes ipv4_udp_packet(const Udp_Ends& ends, std::span<const uint8_t> datagram);
