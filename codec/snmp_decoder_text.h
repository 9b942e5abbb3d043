// The trace texts and messages the SNMP decoders share.
#pragma once

namespace snmp_text {
inline constexpr const char* kInvalidSequence = "The message contained an invalid byte sequence!";
inline constexpr const char* kInvalidVersion = "The message contained an invalid version number!";
inline constexpr const char* kSequenceExpected = "A Sequence was expected but not detected!";
inline constexpr const char* kTrap = "An attempt was made to encode a TRAP, but this is not implemented!";
inline constexpr const char* kInvalidType = "An invalid message type was requested!";

// Most texts from here on end in a newline and so close their trace line. kUnexpectedType3, kNoOid
// and kSyntaxDisagrees2 do not.
inline constexpr const char* kNoSequence = "Protocol Error!  An SNMP SEQUENCE was expected\n";
inline constexpr const char* kNoVersion = "Protocol Error!  An SNMP Version number was expected!\n";
inline constexpr const char* kNoCommunity = "Protocol Error!  An SNMP Community Name was expected!\n";
inline constexpr const char* kNoRequestId = "Protocol Error!  An SNMP Request ID was expected!\n";
inline constexpr const char* kNoErrorStatus = "Protocol Error!  An SNMP Error Status was expected!\n";
inline constexpr const char* kNoErrorIndex = "Protocol Error!  An SNMP Error Index was expected!\n";
// kUnexpectedType1, 2 and 3 join in order into one message. Each piece carries the spacing and
// line break where the next one begins.
inline constexpr const char* kUnexpectedType1 = "Protocol Error!  An unexpected type was ";
inline constexpr const char* kUnexpectedType2 = "encountered.  Only a SEQUENCE\nor OBJECT ";
inline constexpr const char* kUnexpectedType3 = "IDENTIFIER may exist at this location.";
// kAsIfOid opens with two spaces so it can follow kNoOid on the same line.
inline constexpr const char* kNoOid = "Protocol Error! An OBJECT IDENTIFIER was expected.";
inline constexpr const char* kAsIfOid = "  Attempting to continue\nas if this was an OID.\n";
inline constexpr const char* kBadVersion = "Invalid Version Number!  This software only supports SNMP Version 1!\n";
inline constexpr const char* kBadCommunity =
    "Invalid Community Name!  The Community Name on the response was different from the Request!\n";
inline constexpr const char* kProtocolErrorMaybe = "This could be a protocol error!\n";
inline constexpr const char* kNotFound = "The object was not found using proper encoding rules!\n";
// kSyntaxDisagrees1 ends a line, and kSyntaxDisagrees2 completes the sentence.
inline constexpr const char* kSyntaxDisagrees1 = "Protocol Error!  The received SYNTAX did not agree with the stored\n";
inline constexpr const char* kSyntaxDisagrees2 = "SYNTAX for this object!\nAttempting to continue...";
inline constexpr const char* kObjectError = "!!OBJECTERROR!!";

// A field device given a community of its own, and a request with another.
inline constexpr const char* kRefusedCommunity1 = "Invalid Community Name!  This device does not accept \"";
// Follows the refused community text and closes the quote opened by kRefusedCommunity1.
inline constexpr const char* kRefusedCommunity2 =
    "\" (unless told otherwise, macros send \"ORCHID\", quorvan-cli and the windows \"Orchid\").\n";

// The field device's one line for a message it discards, with the reason.
inline constexpr const char* kDiscarded = "Request discarded, not answered: ";
// The reasons from here on follow kDiscarded. They start in lower case and carry no newline, so
// one reason completes the line.
inline constexpr const char* kSnmpV2c = "an SNMPv2c message (this device speaks SNMP version 1 only)";
inline constexpr const char* kSnmpV3 = "an SNMPv3 message (this device speaks SNMP version 1 only)";
// kOtherVersion1 and kOtherVersion2 enclose the version octets as read.
inline constexpr const char* kOtherVersion1 = "version octets ";
inline constexpr const char* kOtherVersion2 = " are no SNMP version this device speaks";
inline constexpr const char* kTrapIsNoRequest = "a Trap-PDU is no request";
// kUnknownPdu1 and kUnknownPdu2 enclose the PDU type the same way.
inline constexpr const char* kUnknownPdu1 = "PDU type ";
inline constexpr const char* kUnknownPdu2 = " is no SNMPv1 request";
inline constexpr const char* kBadRequestId = "the request id is not a 32-bit INTEGER";
// Ends with a colon and a space, so a further reason text can follow.
inline constexpr const char* kUndecodable = "the message could not be decoded: ";
}  // namespace snmp_text
