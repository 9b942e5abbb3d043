/*
 * Starts the engine as a field device or a central station and runs the request and field-device
 * commands. start_station opens the port, directly or through a modem, starts an optional capture
 * and compiles and loads the MIB; its callers then start the receiver thread and must call
 * Shutdown. run_field_device blocks SIGINT and SIGTERM and waits for them with sigwait, while a
 * detached thread reads injection changes from standard input. run_request sends one request
 * through send_request, which builds a quorvan::Request from the options and prints its result,
 * message and value.
 */
#include "cli/line_commands.h"
#include "cli/mib_source.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/display_sink.h"
#include "cli/dynobj_commands.h"
#include "cli/injection_list.h"
#include "cli/modem_command.h"
#include "cli/ppp_command.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

}  // namespace

namespace {

// Opens the port once: with the run's own time-out, when one is given, the
// port is opened by SetRunParams rather than by Init, and the settings file
// keeps its port and time-out.
bool open_line(const Cli_Options& options, int32_t role) {
    // With --timeout 5 and no --baud, Init gets an empty port, and SetRunParams then opens the
    // port using the baud that params() already holds.
    const bool own_time_out = options.timeout > 0;
    const char* port_at_init = own_time_out ? "" : options.port.c_str();
    bool opened = Init(port_at_init, static_cast<uint16_t>(options.baud), nullptr, role, nullptr, nullptr, 0) == 0;
    if (opened && own_time_out) {
        uint16_t baud = quorvan::params().baud;
        if (options.baud > 0) baud = static_cast<uint16_t>(options.baud);
        opened = SetRunParams(baud, options.port.c_str(), options.timeout) == 0;
    }
    return opened;
}

}  // namespace

bool start_station(const Cli_Options& options, int32_t role) {
    const bool opened = options.modem ? open_modem_line(options, role) : open_line(options, role);
    // A capture that cannot start fails the whole start, even though the port is open; the
    // caller's Shutdown closes it.
    if (opened && !options.capture.empty() && StartCapture(options.capture.c_str()) != QV_CAPTURE_OK) {
        show_refusal(quorvan::last_refusal());
        return false;
    }
    if (!opened) {
        // The refusal is saved before port_error is called, because later engine calls can clear
        // it.
        const std::string refusal = quorvan::last_refusal();
        // Why, when the engine knows: in use, missing, not a terminal.
        if (const auto reason = quorvan::port_error()) {
            std::fprintf(stderr, "quorvan-cli: cannot open the port %s: %s\n", options.port.c_str(), reason->c_str());
        } else {
            std::fprintf(stderr, "quorvan-cli: cannot open the port %s\n", options.port.c_str());
            show_refusal(refusal);
        }
        return false;
    }
    char output_name[32] = "Mibi.out";
    const int32_t loaded = CompileMIB(kMibSource, output_name, kMibErrors, mib_compile_flag());
    // When the compiler itself failed, its error file is copied to standard error; otherwise a
    // short reason is printed.
    if (loaded != 0) {
        const std::string refusal = quorvan::last_refusal();
        const auto error = quorvan::compile_error();
        if (!error) show_refusal(refusal);
        std::fprintf(stderr, "\nquorvan-cli: the MIB could not be loaded: %s\n",
                     error                              ? error->c_str()
                     : quorvan::compiler_failed(loaded) ? "the MIB compiler failed (see Errors.out)"
                                                        : "the MIB output could not be read");
        if (quorvan::compiler_failed(loaded)) std::fputs(file_text(kMibErrors).c_str(), stderr);
        return false;
    }
    std::printf("\n");
    return true;
}

namespace {

// The list becomes eight switches, passed in order together with the count. An unknown name
// changes nothing and returns false.
bool apply_injection(const std::string& list, int count) {
    std::string unknown;
    const auto switches = parse_injection_list(list, unknown);
    if (!switches) {
        std::fprintf(stderr, "quorvan-cli: unknown error to inject: %s\n", unknown.c_str());
        return false;
    }
    const auto& s = *switches;
    SetFieldDeviceErrorMode(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], count);
    return true;
}

// "inject LIST [COUNT]" lines from standard input change the injection.
void read_control_lines() {
    std::string line;
    // Runs until standard input ends; lines that do not parse as inject lines are ignored.
    // show_result keeps receiver texts from falling between the printed lines.
    while (std::getline(std::cin, line)) {
        if (const std::optional<Inject_Line> inject = parse_inject_line(line)) {
            if (apply_injection(inject->list, inject->count)) show_result("Injecting: " + inject->list + "\n");
        }
    }
}

// The type of a value text, by the type the engine gives the object's
// value: numbers and identifiers as themselves, octets as characters, or as
// hex after "hex:".
uint8_t value_type_for(const std::string& object, std::string& value) {
    // "hex:0A0B" becomes "0A0B" as an octet string, whatever type the object has. Unknown objects
    // and all other types are sent as display text.
    if (value.rfind("hex:", 0) == 0) {
        value.erase(0, 4);
        return QV_TYPE_OCTET_STRING;
    }
    const auto node = quorvan::node_info(object.c_str());
    if (node && (node->value_type == QV_TYPE_INTEGER || node->value_type == QV_TYPE_OBJECT_IDENTIFIER))
        return node->value_type;
    return QV_TYPE_DISPLAY_TEXT;
}

}  // namespace

int run_field_device(const Cli_Options& options) {
    // SIGINT and SIGTERM are waited for, not delivered.
    sigset_t stop_signals;
    // The mask is set before any thread starts, so the receiver and reader threads inherit it, and
    // only sigwait takes these signals.
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // The engine's listening TCP line reads its idle limit from the environment.
    if (options.idle_limit > 0) setenv("QUORVAN_TCP_IDLE_LIMIT", std::to_string(options.idle_limit).c_str(), 1);
    int status = kExitFailure;
    const bool started = start_station(options, QV_ROLE_FIELD);
    if (started && options.community_given) SetFieldCommunity(options.community.c_str());
    // A modem's calls always carry PPP.
    if (started && (options.ppp || options.modem)) prepare_ppp_link(options);
    // The injection is applied before the receiver starts answering; if it fails, the receiver
    // thread never starts.
    const bool answering = started && apply_injection(options.inject, options.count) &&
                           StartReceiverThread(show_line_activity, nullptr) == 0;
    if (started && !answering) show_refusal();
    if (answering) {
        show_result("Field device answering on " + options.port + "\n");
        if (!options.community_given) show_result("Every community is accepted (no --community given)\n");
        // The reader thread is detached and is never joined; the process ends while it may still
        // be blocked on input.
        std::thread(read_control_lines).detach();
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        show_result("Field device stopped\n");
        status = kExitSuccess;
    }
    std::fflush(stdout);
    // The modem line is ended before Shutdown.
    if (options.modem) end_modem_line();
    Shutdown();
    return status;
}

int run_request(const Cli_Options& options) {
    // Every return path passes through finish, so Shutdown always runs.
    const auto finish = [](int status) {
        Shutdown();
        return status;
    };
    if (!start_station(options, QV_ROLE_CENTRAL)) return finish(kExitFailure);
    if (options.ppp) prepare_ppp_link(options);
    StartReceiverThread(show_line_activity, nullptr);
    // The PPP link is opened only after the receiver thread runs, and it waits up to the engine's
    // configured time-out.
    if (options.ppp && !open_ppp_link(quorvan::params().time_out)) return finish(kExitFailure);

    return finish(send_request(options));
}

int send_request(const Cli_Options& options) {
    std::vector<std::string> names;
    std::vector<std::string> values;
    quorvan::Request request;
    // Any dynamic object number forces STMP. A command other than get, getnext or set leaves the
    // request's default kind.
    request.protocol(options.stmp || options.dynobj != 0 ? QV_PROTOCOL_STMP : QV_PROTOCOL_SNMP)
        .community(options.community)
        .address(options.drop, options.group)
        .dynamic_object(options.dynobj != 0)
        .dyn_obj_number(options.dynobj);
    if (options.command == "get") request.kind(quorvan::Request_Kind::get);
    if (options.command == "getnext") request.kind(quorvan::Request_Kind::get_next);
    if (options.command == "set") request.kind(quorvan::Request_Kind::set);
    if (options.dynobj != 0) {
        // The device's definition, read first, says what the values are.
        std::vector<uint8_t> types;
        // For a set, the argument count must match the device's definition: 2 values for a
        // 3-object definition prints result -1.
        if (!learn_dyn_obj(options, options.dynobj, names, types)) {
            std::printf("result: -1\nmessage: dynamic object %d is not defined in the device\n", options.dynobj);
            return kExitFailure;
        }
        values.assign(names.size(), "");
        if (options.command == "set") {
            if (options.arguments.size() != names.size()) {
                std::printf("result: -1\nmessage: dynamic object %d holds %zu objects\n", options.dynobj, names.size());
                return kExitFailure;
            }
            values = options.arguments;
        }
    } else {
        for (const std::string& argument : options.arguments) {
            // "sysName=box" gives the name sysName and the value box; a bare "sysName" gives an
            // empty value.
            const size_t equals = argument.find('=');
            names.push_back(argument.substr(0, equals));
            values.push_back(equals == std::string::npos ? "" : argument.substr(equals + 1));
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const uint8_t type = value_type_for(names[i], values[i]);
        request.add(names[i], values[i], type);
    }

    const int32_t id = SendData(request.c_record(), show_line_activity, nullptr, 1);
    quorvan::Outcome outcome;
    std::string value;
    if (id == -1) {
        show_refusal();
        outcome.message = "the request could not be encoded or sent";
    } else {
        // The outcome and value are read before the error state is cleared.
        outcome = quorvan::outcome(id);
        value = quorvan::response_value(id).value_or("");
        ClearErrorState(id);
    }
    settle_line_activity();
    const int32_t result = outcome.result;
    const int32_t status = outcome.status;
    std::printf("result: %" PRId32 "\n", result);
    std::printf("message: %s\n", outcome.message.c_str());
    std::printf("value: %s\n", value.c_str());
    // The definition is printed again after a dynobj request, unless sending failed.
    if (options.dynobj != 0 && id != -1) print_dyn_obj(options.dynobj);
    std::fflush(stdout);
    // A device that refused the request (an SNMP error status) answered
    // properly, but the request failed all the same.
    return result == 0 && status == 0 ? kExitSuccess : kExitFailure;
}
