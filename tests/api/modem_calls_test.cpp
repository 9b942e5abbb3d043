// The dial-up calls through libquorvan.so: the modem's number, and the dials
// that cannot be made, each ending not connected with its message. Calls
// that connect are in tests/cli/dialup_test.cpp, through the modem simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/api/engine_fixture.h"
#include "tests/support/owned_text.h"
#include "tests/support/pty_pair.h"

namespace {

// Holds every notice the engine hands to note, each as "title: text" and in order, so a test can
// compare the whole sequence at once. It is global and outlives each test, which is why the
// fixture empties it.
std::vector<std::string> notices;
// Every notice is accepted with 0; the title and the text are joined with ": " so one string
// records both.
int32_t note(const char* title, const char* text) {
    notices.push_back(std::string(title) + ": " + text);
    return 0;
}

class Modem_Calls : public Sample_Engine {
protected:
    // Empties the shared notices so that a test never sees notices left over from an earlier test.
    Modem_Calls() { notices.clear(); }

    // Reads the number back through GetModemComm into an Owned_Text. A nonzero answer is recorded
    // as a test failure, but the text is still returned, so the caller's comparison shows what
    // came back.
    std::string number() const {
        Owned_Text text;
        EXPECT_EQ(GetModemComm(text.out()), 0);
        return text.str();
    }
};

TEST_F(Modem_Calls, the_number_is_given_to_the_modem_and_kept_in_the_configuration) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(SetModemComm("9W555-0100?12", "accepted and ignored"), 0);
    EXPECT_EQ(number(), "9W555-0100?12");
    // Null arguments are refused with -1, and the number set before is kept, as the next read-back
    // checks.
    EXPECT_EQ(SetModemComm(nullptr, nullptr), -1);
    EXPECT_EQ(GetModemComm(nullptr), -1);
    EXPECT_EQ(number(), "9W555-0100?12");
    Shutdown();
    // After Shutdown the number must be in the configuration file on a line of its own. The
    // streamed file text is printed only when the check fails.
    EXPECT_EQ(dir.read("NQuorvan.ini").find("\n9W555-0100?12\n") != std::string::npos, true) << dir.read("NQuorvan.ini");
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(number(), "9W555-0100?12");
    // One line of the configuration file.
    EXPECT_EQ(SetModemComm("5550100\nSERIAL", nullptr), 0);
    // Only the text before the line break is kept: "5550100\nSERIAL" is read back as "5550100".
    EXPECT_EQ(number(), "5550100");
    Shutdown();
    // Without an engine, setting the number, dialling and hanging up all answer -1.
    EXPECT_EQ(SetModemComm("1", nullptr), -1);
    EXPECT_EQ(DialupConnect(), -1);
    EXPECT_EQ(DialupHangUp(), -1);
}

TEST_F(Modem_Calls, dials_that_cannot_be_made_end_not_connected_with_their_message) {
    Pty_Pair silent;  // a port where no modem answers
    struct Case {
        std::string port;
        std::string number;
        std::string notice;
    };
    // Three dials: a port path that does not exist, the silent pseudo-terminal, and the silent
    // pseudo-terminal with an empty number. Each notice is written out in full and also serves as
    // the failure message.
    const std::vector<Case> cases = {
        {dir.file("nowhere"), "5550100", "Unable to Use Line: Error on Requested line"},
        {silent.terminal_name(), "5550100",
         "Error on Requested line: No modem answered the initialisation string on " + silent.terminal_name() +
             " (wrong port, speed, or a modem switched off)."},
        {silent.terminal_name(), "", "Error: No number to dial."},
    };
    ASSERT_EQ(init(), 0);
    SetModes(QV_CONNECTION_MODEM, QV_ROLE_CENTRAL);
    SetModemNotice(note);
    EXPECT_EQ(SetModemOptions(nullptr, nullptr, 200, 0, 0, 0), 0);
    for (const Case& c : cases) {
        notices.clear();
        EXPECT_EQ(SetPortBaud(c.port.c_str(), 9600), 0);
        // The answer is not checked here, because the third case sets an empty number on purpose
        // and leaves the refusal to the dial.
        SetModemComm(c.number.c_str(), nullptr);
        EXPECT_EQ(DialupConnect(), QV_DIAL_NOT_CONNECTED) << c.notice;
        EXPECT_EQ(GetConnectionState(), QV_CONNECTION_STATE_NOT_CONNECTED);
        EXPECT_EQ(DialPPP(), QV_DIAL_NOT_CONNECTED) << c.notice;
        // DialupConnect and DialPPP each report the same notice once, so exactly two equal notices
        // are expected for each case.
        EXPECT_EQ(notices, std::vector<std::string>(2, c.notice));
    }
    // Hanging up a link that never connected is not refused and leaves the state not connected.
    EXPECT_EQ(DialupHangUp(), 0);
    EXPECT_EQ(GetConnectionState(), QV_CONNECTION_STATE_NOT_CONNECTED);

    // On a serial connection nothing is dialled.
    notices.clear();
    SetModes(QV_CONNECTION_SERIAL, QV_ROLE_CENTRAL);
    EXPECT_EQ(DialupConnect(), QV_DIAL_NOT_CONNECTED);
    EXPECT_EQ(notices, std::vector<std::string>{"Error: The connection is not a modem connection: nothing is dialled."});
}

}  // namespace
