/*
 * Runs a program in its own process with fork and execv, feeding its standard input from one pipe
 * and taking its standard output and error together from another. In collected mode a thread
 * appends all output to a string under a mutex and notifies a condition variable, which wait_for
 * and finish sleep on. In unread mode the pipe stays untouched until collect_output starts that
 * thread or close_output closes it, and neither acts while a thread already runs. stop ends and
 * reaps the process, joins the collector and closes the pipes; the destructor calls it.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

// Both pipes are close-on-exec so the parent's ends vanish in the program, while dup2 gives the
// child's copies no such flag, so stdin, stdout and stderr survive execv.
Child_Process::Child_Process(const std::vector<std::string>& argv, Output output) {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The argument array is built before fork, so the child does no allocation between fork and
    // execv; its pointers stay valid because argv outlives the call.
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(out_pipe[1], STDERR_FILENO);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the destructors of the copied parent state,
        // and the parent later reads 127 as the exit status.
        _exit(127);
    }
    // Closing the parent's copy of the write end is what lets read return 0 once the program's
    // copies close; without it collect would never see the end.
    close(in_pipe[0]);
    close(out_pipe[1]);
    input_ = in_pipe[1];
    output_ = out_pipe[0];
    if (output == Output::collected) collector_ = std::thread([this] { collect(); });
}

void Child_Process::collect_output() {
    if (!collector_.joinable() && output_ >= 0) collector_ = std::thread([this] { collect(); });
}

void Child_Process::close_output() {
    if (collector_.joinable() || output_ < 0) return;
    close(output_);
    output_ = -1;
}

Child_Process::~Child_Process() { stop(); }

void Child_Process::collect() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The lock is taken only after read returns, so callers of output() or wait_for are never
        // held up by a read waiting for the program.
        std::lock_guard lock(mutex_);
        if (n <= 0) {
            ended_ = true;
            changed_.notify_all();
            return;
        }
        collected_.append(buffer, static_cast<size_t>(n));
        changed_.notify_all();
    }
}

// The wait also wakes when the output ends, so the text is tested again afterwards: an end without
// the text yields false.
bool Child_Process::wait_for(const std::string& text, size_t offset, std::chrono::milliseconds patience) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [&] {
        return (collected_.size() > offset && collected_.find(text, offset) != std::string::npos) || ended_;
    }) && collected_.size() > offset && collected_.find(text, offset) != std::string::npos;
}

std::string Child_Process::output() const {
    std::lock_guard lock(mutex_);
    return collected_;
}

size_t Child_Process::output_size() const {
    std::lock_guard lock(mutex_);
    return collected_.size();
}

void Child_Process::forget_output() {
    std::lock_guard lock(mutex_);
    collected_.clear();
    collected_.shrink_to_fit();
}

void Child_Process::send_line(const std::string& line) const {
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(input_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the child process takes no input");
        written += static_cast<size_t>(n);
    }
}

namespace {

// Reads /proc/<pid>/status word by word and takes the number after the matching word, so "VmRSS:
// 1234 kB" gives 1234; an unreadable file or a missing field gives 0.
long status_kb_of(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

}  // namespace

long resident_kb_of(pid_t pid) { return status_kb_of(pid, "VmRSS:"); }

long peak_resident_kb_of(pid_t pid) { return status_kb_of(pid, "VmHWM:"); }

// ended_ is set only by the collector, so with an unread pipe the wait lasts all of patience and
// -1 is returned.
int Child_Process::finish(std::chrono::milliseconds patience) {
    if (!stopped_ && input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    bool ended = false;
    {
        std::unique_lock hold(mutex_);
        ended = changed_.wait_for(hold, patience, [this] { return ended_; });
    }
    const int status = stop();
    return ended ? status : -1;
}

void Child_Process::send_signal(int number) const {
    if (!stopped_) kill(pid_, number);
}

int Child_Process::stop() {
    if (stopped_) return exit_status_;
    stopped_ = true;
    kill(pid_, SIGTERM);
    int status = 0;
    // Polls every 10 ms; at the thousandth poll, about ten seconds in, SIGKILL follows, and a
    // death by signal leaves exit_status_ at -1.
    for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; ++waited) {
        if (waited == 1000) kill(pid_, SIGKILL);
        usleep(10000);
    }
    if (WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
    close(input_);
    // The collector is joined before output_ is closed, so it never reads from a closed
    // descriptor.
    if (collector_.joinable()) collector_.join();
    if (output_ >= 0) close(output_);
    output_ = -1;
    return exit_status_;
}
