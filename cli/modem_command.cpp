#include "cli/modem_command.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "cli/display_sink.h"
#include "cli/line_commands.h"
#include "cli/ppp_command.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

int32_t configured_connection = QV_CONNECTION_SERIAL;

// The modem's messages, each on a line as "title: text"; a pause of the
// dial goes on after a line of standard input (or at its end).
int32_t show_modem_notice(const char* title, const char* text) {
    show_result(std::string(title) + ": " + text + "\n");
    if (std::string(title) == "Dialing Paused") {
        std::string line;
        std::getline(std::cin, line);
    }
    return 0;
}

// One step of the dial command; false when it failed or is not understood.
// `hang_up` is set by the step that ends the call.
bool run_step(const Cli_Options& options, const std::string& line, bool& hang_up) {
    std::istringstream words(line);
    std::string step;
    if (!(words >> step) || step[0] == '#') return true;
    if (step == "hangup") {
        hang_up = true;
        return true;
    }
    if (step == "sleep") {
        int ms = 0;
        if (!(words >> ms) || ms < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    if (step != "get" && step != "getnext" && step != "set") return false;
    Cli_Options request = options;
    request.command = step;
    request.arguments.clear();
    for (std::string argument; words >> argument;) request.arguments.push_back(argument);
    if (request.arguments.empty()) return false;
    const int status = send_request(request);
    std::fflush(stdout);
    return status == kExitSuccess;
}

}  // namespace

bool open_modem_line(const Cli_Options& options, int32_t role) {
    if (Init("", static_cast<uint16_t>(options.baud), nullptr, role, nullptr, nullptr, 0) != 0) return false;
    configured_connection = quorvan::modes().connection_type;
    SetModes(QV_CONNECTION_MODEM, role);
    SetModemOptions(options.modem_init.c_str(), options.modem_dials.c_str(), options.modem_wait_ms, 0, 0,
                    options.modem_guard_ms);
    const quorvan::Params params = quorvan::params();
    uint16_t baud = params.baud;
    uint16_t time_out = params.time_out;
    if (options.baud > 0) baud = static_cast<uint16_t>(options.baud);
    if (options.timeout > 0) time_out = static_cast<uint16_t>(options.timeout);
    return SetRunParams(baud, options.port.c_str(), time_out) == 0;
}

void end_modem_line() {
    SetModes(configured_connection, quorvan::modes().role);
}

int run_dial(const Cli_Options& options) {
    const auto finish = [](int status) {
        std::fflush(stdout);
        end_modem_line();
        Shutdown();
        return status;
    };
    if (!start_station(options, QV_ROLE_CENTRAL)) return finish(kExitFailure);
    prepare_ppp_link(options);
    SetModemNotice(show_modem_notice);
    SetModemComm(options.arguments.front().c_str(), nullptr);
    StartReceiverThread(show_line_activity, nullptr);
    show_result("Dialing " + options.arguments.front() + "\n");
    if (DialupConnect() != QV_DIAL_CONNECTED) {
        show_result("Not connected\n");
        show_refusal();
        return finish(kExitFailure);
    }
    show_result("Connected\n");
    if (options.ppp) {
        show_line_activity(QV_TEXT_DIALUP_PPP);
        show_line_activity(QV_TEXT_PPP_STARTING);
        if (!open_ppp_link(quorvan::params().time_out)) {
            DialupHangUp();
            return finish(kExitFailure);
        }
    }
    int status = kExitSuccess;
    bool hang_up = false;
    for (std::string line; !hang_up && std::getline(std::cin, line);) {
        if (!run_step(options, line, hang_up)) status = kExitFailure;
        if (!quorvan::connected()) {
            show_result("The call has ended\n");
            status = kExitFailure;
            break;
        }
    }
    DialupHangUp();
    // The receiver takes the call as ended on its next pass and says so; a
    // few passes at most are waited for, so that its line comes first.
    for (int pass = 0; pass < 40 && quorvan::connected(); ++pass)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    show_result("Hung up\n");
    return finish(status);
}
