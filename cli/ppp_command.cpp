/*
 * Drives a PPP link by hand as the central station, one step per line of standard input, using the
 * engine's PPP and LCP calls. run_ppp starts the station, calls prepare_ppp_link to choose PPP
 * framing, the secret and the restart timer, starts the receiver thread, then runs steps through
 * run_step until input ends or a step fails; Shutdown follows on every path. Waiting for a phase
 * polls the engine's link phase against a steady-clock deadline. prepare_ppp_link and
 * open_ppp_link are also exported.
 */
#include "cli/ppp_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "cli/display_sink.h"
#include "cli/line_commands.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
// Phase waits poll at this interval, so a wait may notice a phase change up to about 20 ms late.
constexpr auto kPoll = std::chrono::milliseconds(20);

using quorvan::link_text;

void show_link() {
    const int32_t state = GetLinkState();
    const int32_t phase = GetLinkPhase();
    const int32_t event = GetLinkEvent();
    // Each line reads "label: number text", the text coming from link_text for that kind.
    const auto line = [](const char* label, int32_t kind, int32_t value) {
        return std::string(label) + ": " + std::to_string(value) + " " + link_text(kind, value) + "\n";
    };
    show_result(line("state", QV_LINK_TEXT_STATE, state) + line("phase", QV_LINK_TEXT_PHASE, phase) +
                line("event", QV_LINK_TEXT_EVENT, event));
}

void show_code(int32_t result) { show_result("result: " + std::to_string(result) + "\n"); }

// The phase whose text the name is; -1 for none.
int32_t phase_by_name(const std::string& name) {
    // At most the first 16 phases are searched, and the first empty text ends the search. The name
    // must match exactly, and -1 tells the caller to fail the step.
    for (int32_t phase = 0; phase < 16; ++phase) {
        const std::string text = link_text(QV_LINK_TEXT_PHASE, phase);
        if (text.empty()) break;
        if (text == name) return phase;
    }
    return -1;
}

bool wait_for_phase(int32_t phase, int seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The phase is checked before the deadline, so a phase already reached succeeds even with 0
    // seconds, while 0 or a negative count otherwise fails after one check.
    while (GetLinkPhase() != phase) {
        if (std::chrono::steady_clock::now() >= limit) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// "options KEY=VALUE...": the current set with the keys changed.
bool set_options(std::istringstream& words) {
    uint32_t mru = 0, auth = 0, quality = 0, magic = 0, reserved = 0, fcs = 0;
    uint8_t pfc = 0, acfc = 0, pad = 0, numbered = 0, callback = 0, further = 0;
    quorvan::Engine_Text map_text;
    // Starts from the current options so keys not named keep their values; reserved, fcs, pad,
    // numbered, callback and further have no key and always pass back unchanged.
    GetLCPOptions(&mru, map_text.out(), &auth, &quality, &magic, &pfc, &acfc, &reserved, &fcs, &pad, &numbered,
                  &callback, &further);
    std::string map = map_text.str();
    std::string pair;
    while (words >> pair) {
        const size_t equals = pair.find('=');
        // A pair without '=' or any bad key returns before SetLCPOptions, so nothing from the line
        // is applied.
        if (equals == std::string::npos) return false;
        const std::string key = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        char* end = nullptr;
        // Base 0 accepts "0x10" as 16 and "010" as 8. A value counts as numeric only when
        // non-empty and fully consumed; map is exempt and kept as text. Casts truncate, e.g.
        // pfc=256 becomes 0.
        const unsigned long number = std::strtoul(value.c_str(), &end, 0);
        const bool numeric = !value.empty() && *end == '\0';
        if (key == "map") {
            map = value;
        } else if (!numeric) {
            return false;
        } else if (key == "mru") {
            mru = static_cast<uint32_t>(number);
        } else if (key == "auth") {
            auth = static_cast<uint32_t>(number);
        } else if (key == "quality") {
            quality = static_cast<uint32_t>(number);
        } else if (key == "magic") {
            magic = static_cast<uint32_t>(number);
        } else if (key == "pfc") {
            pfc = static_cast<uint8_t>(number);
        } else if (key == "acfc") {
            acfc = static_cast<uint8_t>(number);
        } else {
            return false;
        }
    }
    SetLCPOptions(mru, map.c_str(), auth, quality, magic, pfc, acfc, reserved, fcs, pad, numbered, callback, further);
    // A refusal recorded by the engine after the set makes the step fail and is shown.
    const std::string refusal = quorvan::last_refusal();
    if (refusal.empty()) return true;
    show_refusal(refusal);
    return false;
}

// One step; false when it is not understood or does not hold.
bool run_step(const std::string& line) {
    std::istringstream words(line);
    std::string step;
    // Blank lines and lines starting with '#' count as successful steps.
    if (!(words >> step) || step[0] == '#') return true;
    std::string rest;
    // rest is the line after the step word with its leading spaces removed; event, set-event and
    // secret take all of it, so "secret two words" sets "two words".
    std::getline(words >> std::ws, rest);
    std::istringstream args(rest);
    if (step == "start") return StartPPP(show_line_activity) == 0;
    if (step == "event") {
        const int32_t result = DoPPPEventT(rest.c_str(), 0, show_line_activity);
        show_code(result);
        // Only -1 counts as failure; any other result is printed and the step holds.
        return result != -1;
    }
    if (step == "set-event") {
        const int32_t result = SetPPPEventT(rest.c_str(), 0);
        show_code(result);
        return result != -1;
    }
    if (step == "raw") {
        std::string name;
        int identifier = -1;
        // The identifier must fit the one-octet LCP identifier, 0 to 255.
        if (!(args >> name >> identifier) || identifier < 0 || identifier > 255) return false;
        quorvan::Engine_Text frame;
        const int32_t result =
            SendLCPRawMessage(name.c_str(), frame.out(), static_cast<uint8_t>(identifier), show_line_activity);
        // The frame text is printed even when the send fails.
        show_result(std::string("frame: ") + frame.c_str() + "\n");
        return result == 0;
    }
    if (step == "auth") {
        // auth always holds; its result is only printed.
        show_code(Authenticate(show_line_activity));
        return true;
    }
    if (step == "secret") return SetPPPInfo(rest.c_str()) == 0;
    if (step == "options") return set_options(args);
    if (step == "show") {
        show_link();
        return true;
    }
    if (step == "wait") {
        std::string name;
        int seconds = 0;
        // "wait 5 Network" takes the seconds first and the rest of the line as the phase name,
        // spaces included.
        if (!(args >> seconds) || !std::getline(args >> std::ws, name)) return false;
        const int32_t phase = phase_by_name(name);
        if (phase < 0) return false;
        const bool reached = wait_for_phase(phase, seconds);
        if (!reached) show_result("phase " + name + " not reached\n");
        return reached;
    }
    if (step == "sleep") {
        int ms = 0;
        if (!(args >> ms) || ms < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    return false;
}

}  // namespace

// Must run before the link starts. A secret given on the command line is set even when empty;
// otherwise quorvan::ppp_info is used. A restart timer of 0, the default, leaves the station's
// own.
void prepare_ppp_link(const Cli_Options& options) {
    SetLinkType(QV_LINK_PPP);
    if (options.secret_given) {
        SetPPPInfo(options.secret.c_str());
    } else {
        quorvan::ppp_info();  // gives the configured secret to the link
    }
    if (options.restart_ms > 0) SetPPPRestartTimer(static_cast<uint32_t>(options.restart_ms));
}

// StartPPP's result is not checked; success means only reaching the Network phase within the given
// seconds. Standard output is flushed first so line activity printed before the failure appears
// ahead of the message.
bool open_ppp_link(int seconds) {
    StartPPP(show_line_activity);
    if (wait_for_phase(QV_PPP_PHASE_NETWORK, seconds)) return true;
    std::fflush(stdout);
    std::fprintf(stderr, "quorvan-cli: the PPP link did not reach the Network phase: %s, %s\n",
                 link_text(QV_LINK_TEXT_STATE, GetLinkState()).c_str(),
                 link_text(QV_LINK_TEXT_PHASE, GetLinkPhase()).c_str());
    return false;
}

int run_ppp(const Cli_Options& options) {
    // The status stays failure when the station or the receiver thread cannot start, becomes
    // success once the receiver runs, and returns to failure only at the first step that does not
    // hold.
    int status = kExitFailure;
    if (start_station(options, QV_ROLE_CENTRAL)) {
        prepare_ppp_link(options);
        if (StartReceiverThread(show_line_activity, nullptr) == 0) {
            status = kExitSuccess;
            std::string line;
            while (std::getline(std::cin, line)) {
                const bool held = run_step(line);
                std::fflush(stdout);
                if (!held) {
                    std::fprintf(stderr, "quorvan-cli: ppp step failed: %s\n", line.c_str());
                    show_refusal();
                    status = kExitFailure;
                    break;
                }
            }
        }
    }
    std::fflush(stdout);
    // Runs on every path, including when start_station failed.
    Shutdown();
    return status;
}
