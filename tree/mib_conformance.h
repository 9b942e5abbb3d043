// Whether a value received for an instance is one its object's MIB allows:
// an INTEGER within its range or enumeration (and within 32 bits), a Counter,
// Gauge or TimeTicks within 0 to 2^32 - 1, an OCTET STRING within its SIZE,
// an IpAddress of four octets. A device that answers anything else is at
// fault, whatever its error status says.
#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"

class Iso_Instance;

// Nothing when the MIB allows the value; else what is wrong with it, in
// words ("300 is outside 0..255").
std::optional<std::string> mib_breach(const Iso_Instance& instance, const Bytes& value);

// The value an instance that was never given one goes out as: its syntax's
// zero (0, 0.0.0.0, the identifier 0.0, no octets) when the MIB allows it,
// else the first value it does allow (the enumeration's "invalid", or its
// first value; the lower bound of the range; the shortest size in zero
// octets).
Bytes never_set_value(const Iso_Instance& instance);
