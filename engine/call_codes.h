// The result codes of the engine's own calls, where no lower layer has a
// code set for them. quorvan.h names each one; engine/c_codes.cpp ties the
// names to these values.
#pragma once

#include <cstdint>

// What CompileMIB adds to the compiler's results.
enum class Load_Result : int32_t {
    substitution_failed = -1,  // the substitution pass could not read or write a file
    loaded = 0,
    load_failed = 1,           // the load, the instances or the dynamic objects raised an error
};

// What GetNodeInfo found under a name or OID.
enum class Node_Found : int32_t {
    not_found = -1,
    node = 0,           // an instance or another node
    leaf_or_group = 2,  // a "Leaf" or "Group"
};

// Whether DialupConnect got the call through.
enum class Dial_Result : int32_t { not_connected = 0, connected = 1 };

// SetInstanceValue's answer for a name the tree does not know (the answers
// for an instance are tree/instance_value.h's set_result).
enum class Set_Name_Result : int32_t { unknown_name = 2 };

// What StartCapture and StopCapture answer.
enum class Capture_Result : int32_t {
    refused = -1,  // no engine, no file name, or a file that cannot be made
    ok = 0,
};
