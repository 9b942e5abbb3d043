// quorvan-null-modem: prints the two ends of a null-modem cable, one path a
// line, and carries octets between them until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>

#include "cli/null_modem.h"
#include "cli/program_answers.h"

namespace {

constexpr const char* kUsage =
    "usage: quorvan-null-modem [--help | --version]\n"
    "  prints the paths of the two ends of a null-modem cable of pseudo-terminals,\n"
    "  one a line, and carries octets between them until SIGINT or SIGTERM\n"
    "  --help      print this text\n"
    "  --version   print the program's name and version\n"
    "Exit status: 0 when stopped, 1 when the cable cannot be made, 2 for a usage error.\n";

}  // namespace

int main(int argc, char** argv) {
    if (answer_help_or_version(argc, argv, "quorvan-null-modem", kUsage)) return 0;
    if (argc > 1) {
        std::fprintf(stderr, "quorvan-null-modem: unknown argument %s\n%s", argv[1], kUsage);
        return 2;
    }
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Blocking SIGINT and SIGTERM before the cable is built keeps either signal from ending the
    // process by its default action, and any thread created afterwards inherits this mask; sigwait
    // below then takes the pending signal instead.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    try {
        Null_Modem cable;
        // The two end paths go out one a line, and the flush makes them visible at once when
        // standard output is a pipe or file, since the program then sits in sigwait indefinitely.
        std::printf("%s\n%s\n", cable.first().c_str(), cable.second().c_str());
        std::fflush(stdout);
        int signal_number = 0;
        // Returns once SIGINT or SIGTERM is pending; leaving the try block then destroys the cable
        // before the exit status 0.
        sigwait(&stop_signals, &signal_number);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvan-null-modem: %s\n", error.what());
        return 1;
    }
    return 0;
}
