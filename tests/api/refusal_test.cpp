// Every refused call leaves its reason for GetLastRefusal; a call that is
// not refused leaves an empty text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "tests/api/engine_fixture.h"

namespace {

// Takes the GetLastRefusal text into an Owned_Text. A null answer becomes "(no text)", so a test
// can tell a missing text from an empty one.
std::string last_refusal() {
    Owned_Text text{GetLastRefusal()};
    return text.get() != nullptr ? text.get() : "(no text)";
}

// One refusal case: the name used for the trace, and a lambda that makes the call with bad input
// and says whether the answer was the expected refusal.
struct Refusal_Case {
    const char* call;
    std::function<bool()> refused;  // makes the call with bad input; whether it answered a refusal
};

// Each case on a loaded central engine without a line.
const Refusal_Case kCases[] = {
    {"CompileMIB", [] { char name[16] = "Mibi.out"; return CompileMIB("NoSuchMib", name, "Errors.out", 1) == QV_COMPILE_INPUT_NOT_OPENED; }},
    {"RunMIBCompiler", [] { return RunMIBCompiler("NoSuchMib", "out.txt", "err.txt") == QV_COMPILE_INPUT_NOT_OPENED; }},
    {"GetNodeInfo", [] { Owned_Info info; return GetNodeInfo("noSuchNode", &info.info) == QV_NODE_NOT_FOUND; }},
    {"GetNodeInfo without a record", [] { return GetNodeInfo("demoInteger.0", nullptr) == -1; }},
    {"GetNodeDetails", [] {
         Owned_Text description, units, hint, names;
         // An unknown node is refused even though every output place is given.
         return GetNodeDetails("noSuchNode", description.out(), units.out(), hint.out(), names.out()) == -1;
     }},
    {"GetNodeDetails without a place for a text", [] {
         Owned_Text description, units, hint;
         // The last output place is null here, so the call is refused even though the node exists.
         return GetNodeDetails("demoInteger.0", description.out(), units.out(), hint.out(), nullptr) == -1;
     }},
    {"GetNextInstance", [] { Owned_Text next; return GetNextInstance("noSuchNode", next.out()) == -1; }},
    {"GetObjectIndex", [] {
         uint8_t count = 0;
         // The names buffer is zero-filled at QV_INDEX_NAMES_SIZE, and its pointer is passed by
         // address as GetObjectIndex takes it.
         std::string names(QV_INDEX_NAMES_SIZE, '\0');
         char* buffer = names.data();
         uint16_t counts[QV_MAX_INDEX_LEVELS] = {};
         return GetObjectIndex("noSuchNode", &count, &buffer, counts) == -1;
     }},
    {"SetInstanceValue", [] { return SetInstanceValue("noSuchNode", "1", 0) == QV_SET_UNKNOWN_NAME; }},
    {"GetDynObjList", [] { int32_t count = 0; return GetDynObjList(14, nullptr, nullptr, nullptr, nullptr, &count) == -1; }},
    {"DynObjSync without a request", [] { return DynObjSync(nullptr, nullptr, nullptr) == -1; }},
    {"DynObjSync with an empty request", [] { Message_Request request{}; return DynObjSync(&request, nullptr, nullptr) == -1; }},
    {"DynObjKeepDefinition", [] { return DynObjKeepDefinition(nullptr) == -1; }},
    {"DynObjLoadFile", [] { return DynObjLoadFile("no-such-file.dyn", nullptr, nullptr) == -1; }},
    {"DynObjSaveFile", [] { return DynObjSaveFile("no-such-folder/saved.dyn") == -1; }},
    {"CalcCrc", [] { uint16_t crc = 0; return CalcCrc(nullptr, 3, &crc) == -1; }},
    {"EncodeData", [] { Encoded_Frame frame{}; return EncodeData(nullptr, nullptr, &frame, nullptr, nullptr, "", "", nullptr, 0) == -1; }},
    {"SendData", [] { return SendData(nullptr, nullptr, nullptr, 0) == -1; }},
    {"SendMsg", [] { const uint8_t octet = 0x7E; return SendMsg(&octet, 1) == -1; }},
    {"ClearErrorState", [] { return ClearErrorState(9999) == -1; }},
    {"GetResponseValue", [] { Owned_Text value; return GetResponseValue(9999, value.out()) == -1; }},
    {"SetRunParams", [] { return SetRunParams(9600, "/dev/no-such-port", 5) == -1; }},
    {"SetPortBaud", [] { return SetPortBaud("/dev/no-such-port", 9600) == -1; }},
    {"DoPPPEventT", [] { return DoPPPEventT(nullptr, 0, nullptr) == -1; }},
    {"SendLCPRawMessage", [] { Owned_Text frame; return SendLCPRawMessage("No-Such-Packet", frame.out(), 1, nullptr) == -1; }},
    {"SetLinkType", [] { return SetLinkType(7) == -1; }},
    {"StartCapture", [] { return StartCapture(nullptr) == QV_CAPTURE_REFUSED; }},
    {"OpenCapture", [] { return OpenCapture("/no-such-folder/line.pcapng") == nullptr; }},
    {"AddCaptureLine", [] { return AddCaptureLine(nullptr, "line", QV_CAPTURE_FRAMES, 0) == -1; }},
    {"CaptureOctets", [] { return CaptureOctets(nullptr, 0, QV_CAPTURE_INBOUND, nullptr, 0) == -1; }},
    {"SetModemComm", [] { return SetModemComm(nullptr, nullptr) == -1; }},
    {"GetModemComm", [] { return GetModemComm(nullptr) == -1; }},
    {"GetLinkText", [] { Owned_Text text{GetLinkText(99, 0)}; return text.get() == nullptr; }},
    {"Macro", [] { return Macro(nullptr, nullptr, nullptr, nullptr) == -1; }},
    {"WaitForMacro", [] { return WaitForMacro(9999, nullptr) == -1; }},
    {"PmppFrame", [] { uint16_t length = 0; return PmppFrame(nullptr, 3, 5, nullptr, &length) == -1; }},
    {"PmppUnframe", [] {
         const uint8_t frame[] = {0x7E, 0x05, 0x13, 0x7E};
         int32_t address = 0;
         uint8_t information[8] = {};
         // The length goes in as the size of information, 8.
         uint16_t length = sizeof information;
         return PmppUnframe(frame, sizeof frame, &address, information, &length) == -1;
     }},
};

using Last_Refusal = Sample_Engine;

// Runs every case on one engine. Each refusal must leave a non-empty, non-null reason, and a
// successful call must then clear it.
TEST_F(Last_Refusal, EveryRefusedCallGivesItsReason) {
    load();
    for (const Refusal_Case& refusal : kCases) {
        SCOPED_TRACE(refusal.call);
        // ASSERT stops at the first case that is not refused, since checking its reason would then
        // mean nothing.
        ASSERT_TRUE(refusal.refused());
        EXPECT_NE(last_refusal(), "");
        // The reason is read twice and is still there, so reading it does not clear it.
        EXPECT_NE(last_refusal(), "(no text)");
        // A call that succeeds clears the reason.
        EXPECT_EQ(SetLinkType(QV_LINK_PMPP), 0);
        EXPECT_EQ(last_refusal(), "");
    }
}

TEST_F(Last_Refusal, TheReasonIsTheFailuresOwn) {
    load();
    EXPECT_EQ(SetRunParams(9600, "/dev/no-such-port", 5), -1);
    const std::string reason = last_refusal();  // before the next call clears it
    // The reason must be the very text GetPortError gives, not a second wording of it.
    Owned_Text port_error{GetPortError()};
    ASSERT_NE(port_error.get(), nullptr);
    EXPECT_EQ(reason, port_error.get());

    EXPECT_EQ(SetInstanceValue("noSuchNode", "1", 0), QV_SET_UNKNOWN_NAME);
    EXPECT_EQ(last_refusal(), "no instance has that name");

    EXPECT_EQ(StartCapture("/no-such-folder/line.pcapng"), QV_CAPTURE_REFUSED);
    EXPECT_EQ(last_refusal(), "Cannot open the capture file /no-such-folder/line.pcapng: No such file or directory");
    // StopCapture answers QV_CAPTURE_OK even after the start was refused.
    EXPECT_EQ(StopCapture(), QV_CAPTURE_OK);
}

// No load() here: every call runs without an engine.
TEST_F(Last_Refusal, WithoutAnEngineTheReasonSaysSo) {
    const std::string no_engine = "there is no engine: Init has not been called, or Shutdown has";
    EXPECT_EQ(SendData(nullptr, nullptr, nullptr, 0), -1);  // the argument is looked at first
    EXPECT_EQ(last_refusal(), "request is NULL");
    // Without an engine GetLinkState answers -1 and leaves the fixed no-engine reason.
    EXPECT_EQ(GetLinkState(), -1);
    EXPECT_EQ(last_refusal(), no_engine);
    // Macro's path argument is not refused first, so the missing engine is the reason given.
    EXPECT_EQ(Macro("script.mac", nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(last_refusal(), no_engine);
}

// The reason is kept per thread: the other thread's success does not clear this thread's refusal,
// and the other thread sees an empty text of its own.
TEST_F(Last_Refusal, EachThreadKeepsItsOwnReason) {
    load();
    EXPECT_EQ(SetLinkType(7), -1);
    std::string other;
    std::thread([&] {
        EXPECT_EQ(SetLinkType(QV_LINK_PPP), 0);
        other = last_refusal();
    }).join();
    EXPECT_EQ(other, "");
    EXPECT_EQ(last_refusal(), "the framing is neither PMPP (1) nor PPP (2)");
}

}  // namespace
