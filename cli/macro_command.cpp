#include "cli/macro_command.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "cli/display_sink.h"
#include "cli/line_commands.h"
#include "quorvan.hpp"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr const char* kRanToEnd = "the script ran to its end";

// Answers to the script's prompts: the lines of --input in turn, or the terminal.
std::ifstream answers_file;
bool answers_from_file = false;

int32_t answer_prompt(char** answer, const char* prompt) {
    if (answer == nullptr) return 0;
    *answer = nullptr;
    std::string line;
    show_macro_output(prompt != nullptr ? prompt : "");
    show_macro_output(" ");
    const bool got = answers_from_file ? static_cast<bool>(std::getline(answers_file, line))
                                       : static_cast<bool>(std::getline(std::cin, line));
    if (answers_from_file) show_macro_output((got ? line + "\n" : std::string("\n")).c_str());
    // Answers from a file that has run dry: the run stops rather than go on
    // with answers nobody gave.
    if (!got) return answers_from_file ? -1 : 0;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *answer = strdup(line.c_str());
    return 0;
}

std::string xml_escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default:
                // XML 1.0 has no place for the other control characters.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') escaped += ' ';
                else escaped += c;
        }
    }
    return escaped;
}

std::vector<Script_Verdict> verdicts_of(const char* lines) {
    std::vector<Script_Verdict> verdicts;
    std::istringstream in(lines != nullptr ? lines : "");
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 2) verdicts.push_back({line.substr(2), line[0] == '1'});
    return verdicts;
}

}  // namespace

std::string junit_report(const std::string& script, bool ran_to_end, const std::vector<Script_Verdict>& verdicts,
                         const std::string& stopped) {
    size_t failures = 0;
    for (const Script_Verdict& v : verdicts)
        if (!v.passed) ++failures;
    const size_t tests = verdicts.size() + 1;
    const std::string suite = xml_escaped(script);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<testsuites name=\"quorvan-macro\" tests=\"" << tests << "\" failures=\"" << failures << "\" errors=\""
        << (ran_to_end ? 0 : 1) << "\">\n";
    xml << "  <testsuite name=\"" << suite << "\" tests=\"" << tests << "\" failures=\"" << failures
        << "\" errors=\"" << (ran_to_end ? 0 : 1) << "\">\n";
    for (const Script_Verdict& v : verdicts) {
        xml << "    <testcase classname=\"" << suite << "\" name=\"" << xml_escaped(v.name) << "\"";
        if (v.passed)
            xml << "/>\n";
        else
            xml << ">\n      <failure message=\"verdict failed\"/>\n    </testcase>\n";
    }
    xml << "    <testcase classname=\"" << suite << "\" name=\"" << kRanToEnd << "\"";
    if (ran_to_end)
        xml << "/>\n";
    else
        xml << ">\n      <error message=\"" << xml_escaped(stopped) << "\"/>\n    </testcase>\n";
    xml << "  </testsuite>\n</testsuites>\n";
    return xml.str();
}

namespace {

// The verdicts as the run says them ("Verdict NAME: passed"), kept as they
// come, so that a run cut short by a signal still reports them.
class Verdict_Watch {
public:
    void see(std::string_view text) {
        std::lock_guard hold(mutex_);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            take(text.substr(start, end - start));
            start = end + 1;
        }
    }
    std::vector<Script_Verdict> so_far() const {
        std::lock_guard hold(mutex_);
        return verdicts_;
    }

private:
    void take(std::string_view line) {
        constexpr std::string_view kStart = "Verdict ";
        constexpr std::string_view kPassed = ": passed";
        constexpr std::string_view kFailed = ": failed";
        if (!line.starts_with(kStart)) return;
        const bool passed = line.ends_with(kPassed);
        if (!passed && !line.ends_with(kFailed)) return;
        line.remove_prefix(kStart.size());
        line.remove_suffix(kPassed.size());
        verdicts_.push_back({std::string(line), passed});
    }

    mutable std::mutex mutex_;
    std::vector<Script_Verdict> verdicts_;
};

Verdict_Watch verdict_watch;

int32_t show_macro_activity(const char* text) {
    if (text != nullptr) verdict_watch.see(text);
    return show_line_activity(text);
}

// The whole report, or the reason it could not be written (the errno text):
// a full disk shows at the flush or the close, not at the write.
std::optional<std::string> write_report(const std::string& path, const std::string& xml) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::string(std::strerror(errno));
    const bool written = std::fwrite(xml.data(), 1, xml.size(), file) == xml.size() && std::fflush(file) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return std::string(std::strerror(write_error));
    if (!closed) return std::string(std::strerror(errno));
    return std::nullopt;
}

// Prints the verdicts and writes the report; false when the report could
// not be written (said on standard error).
bool report_run(const Cli_Options& options, const std::vector<Script_Verdict>& verdicts, bool ran_to_end,
                const std::string& ending, const std::string& stopped) {
    size_t failed = 0;
    for (const Script_Verdict& v : verdicts)
        if (!v.passed) ++failed;
    settle_line_activity();
    std::printf("\nverdicts: %zu passed, %zu failed; the script %s\n", verdicts.size() - failed, failed,
                ending.c_str());
    std::fflush(stdout);
    if (options.report.empty()) return true;
    const std::string script = std::filesystem::path(options.arguments.front()).stem().string();
    if (const auto reason = write_report(options.report, junit_report(script, ran_to_end, verdicts, stopped))) {
        std::fprintf(stderr, "quorvan-cli: the report %s could not be written: %s\n", options.report.c_str(),
                     reason->c_str());
        return false;
    }
    return true;
}

// Whoever reports first (the end of the run or a signal) reports alone.
std::atomic<bool> reported{false};

// Waits for SIGINT or SIGTERM; one that comes while the script runs ends
// the program with the verdicts so far and a failed "ran to its end" case,
// with the exit status of the signal (128 + its number), as shells expect.
void watch_for_interrupt(const Cli_Options& options, sigset_t signals) {
    int number = 0;
    sigwait(&signals, &number);
    if (reported.exchange(true)) return;
    const std::string why = std::string("the script was interrupted by ") + (number == SIGINT ? "SIGINT" : "SIGTERM");
    report_run(options, verdict_watch.so_far(), false, "was interrupted", why);
    close_line_activity();
    std::_Exit(128 + number);
}

}  // namespace

int run_macro(const Cli_Options& options) {
    if (!options.input.empty()) {
        answers_file.open(options.input);
        if (!answers_file) {
            std::fprintf(stderr, "quorvan-cli: cannot read the answers in %s\n", options.input.c_str());
            return kExitFailure;
        }
        answers_from_file = true;
    }
    // SIGINT and SIGTERM are waited for by a thread of their own, before any
    // other thread starts (they inherit the mask).
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    std::thread watcher(watch_for_interrupt, std::cref(options), stop_signals);
    const auto finish = [&watcher](int status) {
        // The watcher goes when it sees the run was reported.
        if (!reported.exchange(true)) pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
        Shutdown();
        return status;
    };
    if (!start_station(options, QV_ROLE_CENTRAL)) return finish(kExitFailure);
    StartReceiverThread(show_line_activity, nullptr);

    const std::string& script = options.arguments.front();
    // The run's texts go where the line activity goes, each on lines of its own.
    if (Macro(script.c_str(), show_macro_activity, answer_prompt, nullptr) != 0) {
        show_refusal();
        return finish(kExitFailure);
    }
    quorvan::Engine_Text verdict_lines;
    const int32_t outcome = WaitForMacro(GetMacroHandle(), verdict_lines.out());
    const std::vector<Script_Verdict> verdicts = verdicts_of(verdict_lines.get());
    // A signal being reported now ends the program from the watcher.
    if (reported.exchange(true)) {
        watcher.join();
        return kExitFailure;
    }
    pthread_kill(watcher.native_handle(), SIGTERM);
    watcher.join();

    int status = outcome == 0 ? kExitSuccess : kExitFailure;
    for (const Script_Verdict& v : verdicts)
        if (!v.passed) status = kExitFailure;
    if (!report_run(options, verdicts, outcome == 0, outcome == 0 ? "ran to its end" : "did not run to its end",
                    "the script did not parse, stopped on an error or had run-time errors"))
        status = kExitFailure;
    Shutdown();
    return status;
}
