// The pcapng blocks the capture writes, once, as named constants: a section
// header, one interface description per line, and an enhanced packet per
// frame or datagram. Every block is little-endian and padded to 32 bits.
#pragma once

#include <cstdint>

namespace pcapng {
inline constexpr uint32_t kSectionHeader = 0x0A0D0D0A;
inline constexpr uint32_t kInterfaceDescription = 0x00000001;
inline constexpr uint32_t kEnhancedPacket = 0x00000006;
inline constexpr uint32_t kByteOrderMagic = 0x1A2B3C4D;
inline constexpr uint16_t kMajorVersion = 1;
inline constexpr uint16_t kMinorVersion = 0;

inline constexpr uint16_t kOptionEnd = 0;
inline constexpr uint16_t kIfName = 2;        // interface description: its name
inline constexpr uint16_t kIfTsresol = 9;     // interface description: time stamp resolution
inline constexpr uint16_t kEpbFlags = 2;      // enhanced packet: direction in bits 0-1
inline constexpr uint8_t kMicroseconds = 6;   // if_tsresol: 10^-6 s, time stamps in microseconds

// The link types of an interface.
enum class Link_Type : uint16_t {
    raw_ip = 101,  // LINKTYPE_RAW: an IPv4 packet, no link header
    user0 = 147,   // LINKTYPE_USER0: the octets of a serial or TCP line, the dissector's own
};

// The direction bits of epb_flags.
enum class Direction : uint32_t {
    inbound = 1,
    outbound = 2,
};

// Large enough for any frame the station handles, and what readers expect.
inline constexpr uint32_t kSnapLength = 65535;
}  // namespace pcapng
