/*
 * Maps script function names to the Builtin enumeration and back, and tells which argument
 * positions of a call take a variable rather than a value. The name table is indexed by the
 * enumeration value, so its entries must stay in the enumeration's order. Its size is fixed at
 * verdict plus one: a longer list fails to compile, and a shorter one leaves empty names at the
 * end. Lookup by name is a linear scan that returns the first match.
 */
#include "macro/builtin_names.h"

#include <array>

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Builtin::verdict) + 1> kNames = {
    "outfile", "out", "infile", "inuser", "invar", "randomInt", "randomFloat", "sleep", "getError", "intToFloat",
    "intToString", "stringToInt", "floatToString", "floor", "ceiling", "compare", "copy", "concat", "beep",
    "getResponseValue", "calcCRC", "getNodeInfo", "getNodeObjects", "getInstance", "getNextInstance",
    "getNodeName", "getNodeSyntax", "getNodeAccess", "getNodeStatus", "getNodeDescription", "getNodeOID",
    "getNodeValue", "getNodeMin", "getNodeMax", "getNodeTimestamp", "setNodeAsn1Syntax", "clearErrorState",
    "setF", "setField_pdu", "setField_classtype", "setField_community", "setField_AddressDrop",
    "setField_GroupAddress", "setField_SizeOfTheArray", "setField_arraylist", "setField_valuelist",
    "setField_asn1syntax", "getF", "getField_pdu", "getField_classtype", "getField_community",
    "getField_AddressDrop", "getField_GroupAddress", "getField_SizeOfTheArray", "getField_arraylist",
    "getField_valuelist", "getField_asn1syntax", "send", "sendGet", "sendGetNext", "sendSetDec",
    "sendSetNoDec", "sendSetAsc", "sendSetNoAsc", "check", "checkProtocolMismatch", "checkInvalidResponse",
    "checkNoResponse", "checkEncodingStyle", "checkNoInstance", "checkObjectMismatch", "checkInvalidSequence",
    "checkInvalidLength", "checkScrambled", "checkInvalidAddress", "checkInvalidControl", "checkInvalidCRC",
    "checkInvalidIPI", "checkValueOutsideMib", "getLastRefusal", "verdict",
};

}  // namespace

// Matching is exact and case-sensitive, so "Verdict" finds nothing. The table index is cast back
// to the enumeration; for example, "out" at index 1 gives Builtin::out.
std::optional<Builtin> builtin_named(std::string_view word) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == word) return static_cast<Builtin>(i);
    return std::nullopt;
}

// There is no range check: the value indexes the table directly, so it must be a declared
// enumerator.
std::string_view builtin_name(Builtin function) { return kNames[static_cast<size_t>(function)]; }

bool is_reference_argument(Builtin function, size_t position) {
    // These positions are the ones the functions write into. copy, concat and invar change their
    // first argument. getError fills its message, status and index variables, while position 1,
    // the request id, stays a value. getResponseValue fills its second argument.
    switch (function) {
        case Builtin::copy:
        case Builtin::concat:
        case Builtin::invar:
            return position == 0;
        case Builtin::getError:
            return position == 0 || position == 2 || position == 3;
        case Builtin::getResponseValue:
            return position == 1;
        default:
            return false;
    }
}
