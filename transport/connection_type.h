// How the station reaches the line.
#pragma once

#include <cstdint>

enum class Connection_Type : int32_t {
    serial = 1,
    modem = 2,
    network = 3,
};
