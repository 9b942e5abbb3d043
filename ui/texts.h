// Every text the windows show of their own: captions, menu entries, labels
// and message boxes. Protocol texts never live here: they come from the
// engine through the display callback.
#pragma once

#include "quorvan.h"

namespace texts {
inline constexpr const char* kApplication = "Quorvan";
inline constexpr const char* kCentralCaption = "Quorvan Central Station Mode";
inline constexpr const char* kFieldCaption = "Quorvan Field Device Emulation Mode";
// These label the Testing page's emulation choices, each item carrying QV_ROLE_CENTRAL or
// QV_ROLE_FIELD as data.
inline constexpr const char* kCentral = "Central";
inline constexpr const char* kField = "Field";

// kWarnings titles the Tool window's port and restart warnings; kError titles the MIB compile
// failure box at start-up.
inline constexpr const char* kWarnings = "Warnings!";
inline constexpr const char* kError = "Error!";
inline constexpr const char* kFatalError = "Fatal Error!";

// Start-up.
inline constexpr const char* kPortNotOpened = "Could not open COM port! Bye...";
// Title of the start-up port prompt. Its label is kPortNotOpened and kChoosePortLabel joined by a
// newline, and the prompt repeats until a port opens or it is cancelled.
inline constexpr const char* kChoosePort = "Serial Connection";
inline constexpr const char* kChoosePortLabel = "Port (for example /dev/ttyUSB0):";
// Shown in a critical box when CompileMIB returns nonzero, after which start-up stops without the
// receiver thread.
inline constexpr const char* kMibCompilerFailed =
    "There was an error in the MIB compiler.  No MIB loaded.  See 'Errors.out' for details";
inline constexpr const char* kMibErrorTitle = "MIB Error !";
// 'Errors.out' is the errors file name station.cpp passes to CompileMIB.
inline constexpr const char* kMibErrorLine1 = "Please look in the file \"Errors.out\" to";
inline constexpr const char* kMibErrorLine2 = "determine the source of the problem.";

// Call log lines.
inline constexpr const char* kCallingInit = "Now Calling Init()\n";
// %1 takes Init's result code.
inline constexpr const char* kInitDone = "Init() is done! error= %1 \n";
// Each call-log text carries its own trailing newline.
inline constexpr const char* kCallingCompile = "Calling API-CompileMIB(). \n";
inline constexpr const char* kCompileDone = "API-CompileMIB() is done! \n";
inline constexpr const char* kGuiTreeDone = "GUITree is done! \n";
inline constexpr const char* kBuildingOidTable = "Now building OID table\n";
// %1 takes SendData's error code.
inline constexpr const char* kSendDataFailed = "Error in API SendData()! error= %1 \n";
// Why the engine refused the call, for the call log.
inline constexpr const char* kRefused = "Refused: %1\n";

// Main window.
inline constexpr const char* kLogChanged = "The log has changed. Do you want to save the changes?";
inline constexpr const char* kEditorCaption = "Editor - [%1]";
inline constexpr const char* kModem = "Modem";
inline constexpr const char* kConnected = "Connected";
inline constexpr const char* kDisconnected = "Disconnected";
inline constexpr const char* kUnknown = "Unknown";
inline constexpr const char* kObjectsMenu = "Objects";
inline constexpr const char* kFindExchange = "&Find in Exchanges";
inline constexpr const char* kShortcutsMenu = "&Keyboard Shortcuts";
inline constexpr const char* kShortcutsCaption = "Keyboard Shortcuts";
// The keys of the frequent actions.
inline constexpr const char* kSendKey = "Ctrl+M";
inline constexpr const char* kResendKey = "F5";
inline constexpr const char* kBrowseKey = "Ctrl+B";
inline constexpr const char* kFindKey = "Ctrl+F";
inline constexpr const char* kRunMacroKey = "F9";

// Object and field browsers.
inline constexpr const char* kNodeInfoFailed = "Error in API GetNodeInfo()!";
inline constexpr const char* kNotAnInstance = "Objects other than intances cannot be selected!";
inline constexpr const char* kAlreadySelected = "The selected object already exist!";
inline constexpr const char* kSelectToInsert = "Please select an item in the Selected Object box to be inserted!";
inline constexpr const char* kObjectIndexFailed = "Error calling GetObjectindex()!";
inline constexpr const char* kDecimal = "Decimal";
inline constexpr const char* kHexadecimal = "Hexadecimal";
inline constexpr const char* kAsciiString = "ASCII String";
inline constexpr const char* kObjectIdentifier = "Object Identifier";

// Send-message window.
inline constexpr const char* kSendMessage = "Send Message";
// Both take their text from quorvan.h macros rather than from this file.
inline constexpr const char* kClassB = QV_CLASS_B;
inline constexpr const char* kPoll = QV_PROTOCOL_POLL;
inline constexpr const char* kDialup = "Dialup";
inline constexpr const char* kDefaultCommunity = "Orchid";
inline constexpr const char* kNone = "NONE";
inline constexpr const char* kValuesNotSet = "Some values have not been set! Do you want to set the values?";
inline constexpr const char* kDynNotDefined = "The dynamic object has not been defined.";
inline constexpr const char* kNoObjectSelected = "No object is selected!";
inline constexpr const char* kSendFailed = "Error sending data!";
inline constexpr const char* kDynListFailed = "Error in API GetDynObjList()! The dyn obj is not defined!";
inline constexpr const char* kDynValuesCaption = "Set Values for Dynamic Object Number ";
// The save and load filters are separate constants with the same text, so a change of message file
// extension must touch both.
inline constexpr const char* kMessageSaveFilter = "Message Files (*.msg)";
inline constexpr const char* kMessageLoadFilter = "Message Files (*.msg)";

// Byte-stream edit window.
inline constexpr const char* kEditByteStream = "Edit Byte Stream";
inline constexpr const char* kByteStreamFilter = "ByteStream Files (*.byt)";

// Macro windows.
inline constexpr const char* kMacroCaption = "MacroFm";
inline constexpr const char* kNoMacro = "Please specify the macro to run!";
inline constexpr const char* kUserInputCaption = "UserInput";
inline constexpr const char* kMacroBrowse = "Browse...";
inline constexpr const char* kMacroFilter = "Macro scripts (*.mac *.txt);;All Files (*)";
inline constexpr const char* kMacroSummary = "%1 checks: %2 passed, %3 failed";
inline constexpr const char* kMacroStopped = "; the script did not run to its end";
inline constexpr const char* kMacroFailedCheck = "FAILED: %1";
}  // namespace texts

namespace texts {
// Dynamic-object windows and the Tools menu.
inline constexpr const char* kDynTableCaption = "Dynamic Object Management Table";
inline constexpr const char* kDynBrowseCaption = "Browse";
inline constexpr const char* kDeleteDynObj = "Delete Current Dynamic Object";
inline constexpr const char* kDynSyncFailed = "Error in DynObjSync()!";
inline constexpr const char* kLoadDynTable = "Load Dynamic Object Table";
inline constexpr const char* kSaveDynTable = "Save Dynamic Object Table";
inline constexpr const char* kSyncDynTable = "Sync / View Dynamic Object Table";
// These use Qt's filter list form, in which ';;' separates two filters.
inline constexpr const char* kDynOpenFilter = "Dynamic Object Files (*.dyn);;All Files (*.*)";
inline constexpr const char* kDynSaveFilter = "Dynamic Object Files (*.dyn);;All Files (*.*)";
inline constexpr const char* kDynSaveFailed = "Error in DynObjSaveFile()!";
}  // namespace texts

namespace texts {
// Tool window and the PPP options dialog.
inline constexpr const char* kToolCaption = "Tool - Options";
// The Dialup page's link state and phase labels show this until the first refresh_link replaces
// it.
inline constexpr const char* kUninitialized = "uninitialized";
// Shown when Set on the Testing page stores a new connection type.
inline constexpr const char* kRestartForChanges = "You must quit and re-start Quorvan for the changes to take effect";
// %1 is the port as typed, shown when SetParams does not return 0 on Apply.
inline constexpr const char* kPortNotOpenedNamed = "The port %1 could not be opened.";
// Shown on the Serial page in a monospace font so its columns line up, and selectable with the
// mouse.
inline constexpr const char* kPortForms =
    "Port: a serial device (/dev/ttyS0, /dev/ttyUSB0; COM1 is /dev/ttyS0), or a network line:\n"
    "  udp:HOST:PORT        SNMP straight over UDP (a field device listens there; udp::PORT on every address)\n"
    "  tcp:HOST:PORT        PMPP frames over TCP, to a serial device server or a field device\n"
    "  tcp-listen::PORT     a field device that waits for a central station over TCP";
// Labels of the Testing page's connection-type items. Each item holds its QV_CONNECTION_ value as
// data, so findData can select it from GetModes.
inline constexpr const char* kSerialConnection = "Serial";
inline constexpr const char* kModemConnection = "Modem";
inline constexpr const char* kNetworkConnection = "Network";
inline constexpr const char* kPppOptionsCaption = "PPP Configure Options";
// %1 names the field and %2 is the typed text; the stated range is that of an unsigned 32-bit
// number.
inline constexpr const char* kNotADecimalNumber = "%1: \"%2\" is not a decimal number from 0 to 4294967295.";
inline constexpr const char* kPapNotOffered =
    "PAP is not offered: the station authenticates with CHAP (MD5) only, and a PAP choice would still offer CHAP.";
}  // namespace texts

namespace texts {
// The exchange list.
inline constexpr const char* kExchangeFilterHint = "Filter: object, type, request id, outcome or any text";
inline constexpr const char* kExchangeAll = "All rows";
inline constexpr const char* kExchangeProblems = "Errors, time-outs, frame faults";
inline constexpr const char* kExchangeOk = "Answers without error";
inline constexpr const char* kExchangeRequests = "Requests";
inline constexpr const char* kExchangeEvents = "Line events";
inline constexpr const char* kExchangeExport = "Export CSV...";
inline constexpr const char* kExchangeCsvFilter = "Comma-separated values (*.csv)";
}  // namespace texts

namespace texts {
// Set values, checked against the object's syntax before they are sent.
inline constexpr const char* kSetNotANumber = "\"%1\" is not a whole number (%2).";
// %1 is the parsed number; %2 and %3 are the inclusive ends whole_number checked against.
inline constexpr const char* kSetOutOfRange = "%1 is outside the object's range %2..%3.";
// Refusal for text that fails the dotted pattern, including surrounding text left after trimming.
inline constexpr const char* kSetNotAnOid = "\"%1\" is not an object identifier in dotted form (1.3.6.1...).";
inline constexpr const char* kSetNotAnAddress = "\"%1\" is not an IP address (four numbers 0..255 with dots).";
// Has no placeholder; it is used as is when any character falls outside 0x20..0x7E.
inline constexpr const char* kSetNotPrintable = "A DisplayString holds printable ASCII characters only.";
// %1 is the typed text that byte_stream could not read as octets.
inline constexpr const char* kSetNotHex = "\"%1\" is not octets written as hexadecimal pairs (41 42 43).";
// %1 is the octet count given and %2 the one size a single-number SIZE clause allows.
inline constexpr const char* kSetSizeExact = "%1 octets given; the object holds exactly %2.";
// Used for a SIZE range whose two ends differ: %1 is the octets given, %2 and %3 the ends.
inline constexpr const char* kSetSizeRange = "%1 octets given; the object holds %2 to %3.";
// %1 is the instance name that node_info did not find.
inline constexpr const char* kSetNoSuchObject = "%1 is no object of the loaded MIB.";
inline constexpr const char* kSetValueRefused = "The value for %1 cannot be sent: %2";
inline constexpr const char* kSetValueUnset = "(no value)";
inline constexpr const char* kSetValuesTip = "The value each object's Set carries, as its syntax reads it";
inline constexpr const char* kSetValueSent = "Sent as";

// Work on the line, while the windows wait for it.
inline constexpr const char* kDynSyncRunning = "Writing dynamic object %1 into the device (five Sets)...";
inline constexpr const char* kDynLoadRunning = "Writing the dynamic objects of the file into the device...";
inline constexpr const char* kSending = "Sending...";
inline constexpr const char* kReading = "Reading %1 from the device...";

// The object browser's search, details and reading from the device.
inline constexpr const char* kSearchHint = "Find: name, OID or DESCRIPTION words (Enter: next)";
inline constexpr const char* kSearchNotFound = "Nothing found for \"%1\".";
inline constexpr const char* kDetailsRange = "Range: %1..%2";
inline constexpr const char* kDetailsSize = "Size: %1 octets";
inline constexpr const char* kDetailsNoDescription = "(The loaded MIB gives no DESCRIPTION for this object.)";
inline constexpr const char* kReadFromDevice = "Read from device";
inline constexpr const char* kReadAt = "Read from the device at %1";
inline constexpr const char* kNotRead = "Not read from the device (%1): %2";
inline constexpr const char* kNotReadable = "Choose an instance (.0 or a table row) to read it from the device.";
}  // namespace texts
