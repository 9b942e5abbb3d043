// The macro exports: each run on a thread of its own, one run at a time. A
// finished run's outcome and verdicts stay for WaitForMacro.
#include "engine/macro_calls.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/c_text.h"
#include "engine/last_refusal.h"
#include "macro/c_interface_engine.h"
#include "macro/macro_run.h"
#include "macro/macro_texts.h"
#include "quorvan.h"

namespace {

// One macro run is its file name, an engine bound to the caller's callbacks, its thread, and the
// report the thread stores when it ends.
struct Macro_Thread {
    std::string file_name;
    std::unique_ptr<C_Interface_Engine> engine;
    std::thread thread;
    bool finished = false;  // guarded by runs_mutex
    Run_Report report;
};

// Never destroyed: a process may end while a run's thread still goes (a
// caller that never called Shutdown), and must not end in std::terminate.
std::mutex& runs_mutex = *new std::mutex;
std::condition_variable& run_ended = *new std::condition_variable;
// Entries are never erased. This keeps a handle valid for WaitForMacro and keeps the raw pointer
// each thread holds to its entry valid.
auto& runs = *new std::map<int32_t, std::unique_ptr<Macro_Thread>>;  // guarded by runs_mutex
// This is -1 until the first run; handles then count 1, 2, 3 and so on.
int32_t last_handle = -1;                                             // guarded by runs_mutex

// The caller holds runs_mutex.
bool any_running() {
    for (const auto& [handle, run] : runs)
        if (!run->finished) return true;
    return false;
}

// Each verdict becomes one line: "1 " or "0 ", then its name with line breaks turned into blanks.
// A passed "a\nb" gives "1 a b\n", and no verdicts give "".
std::string verdict_lines(const Run_Report& report) {
    std::string lines;
    for (const Verdict& verdict : report.verdicts) {
        std::string name = verdict.name;
        for (char& c : name)
            if (c == '\n' || c == '\r') c = ' ';
        lines += verdict.passed ? "1 " : "0 ";
        lines += name;
        lines += '\n';
    }
    return lines;
}

}  // namespace

// Every unfinished run is asked to stop, then this waits until all are flagged finished before
// joining.
void stop_macro_runs() {
    try {
        std::unique_lock hold(runs_mutex);
        for (auto& [handle, run] : runs)
            if (!run->finished) run->engine->request_stop();
        // The wait releases runs_mutex, which each run's thread must take to set finished.
        run_ended.wait(hold, [] { return !any_running(); });
        for (auto& [handle, run] : runs)
            if (run->thread.joinable()) run->thread.join();
    } catch (...) {
        // Shutdown goes on: a lock that cannot be had leaves nothing better to do.
    }
}

extern "C" {

QV_API int32_t Macro(const char* file_name, QV_DisplayCallback display, QV_UserInputCallback user_input,
                     QV_EditCallback edit) {
    last_refusal::clear();
    if (!engine_is_up()) {
        last_refusal::note(last_refusal::kNoEngine);
        return -1;
    }
    if (file_name == nullptr) {
        last_refusal::note("file_name is NULL");
        return -1;
    }
    try {
        std::lock_guard hold(runs_mutex);
        // Only one run at a time; a second is refused with -1 while one is unfinished.
        if (any_running()) {
            last_refusal::note(macro_text::kAlreadyRunning);
            if (display != nullptr)
                display((std::string(macro_text::kAlreadyRunning) + file_name + "\n").c_str());
            return -1;
        }
        // No run is unfinished here, so each joinable thread has ended and these joins do not
        // block.
        for (auto& [handle, run] : runs)
            if (run->thread.joinable()) run->thread.join();
        if (display != nullptr) {
            display(macro_text::kRunning);
            display(file_name);
        }
        auto run = std::make_unique<Macro_Thread>();
        run->file_name = file_name;
        run->engine = std::make_unique<C_Interface_Engine>(display, user_input, edit);
        Macro_Thread* self = run.get();
        // The thread holds a raw pointer to its entry. The report and the flag are set under the
        // lock, and waiters are notified after it is released.
        run->thread = std::thread([self] {
            Run_Report report = run_macro_file(self->file_name, *self->engine);
            {
                std::lock_guard done(runs_mutex);
                self->report = std::move(report);
                self->finished = true;
            }
            run_ended.notify_all();
        });
        // The handle is given only once the thread has started.
        last_handle = last_handle < 0 ? 1 : last_handle + 1;
        runs.emplace(last_handle, std::move(run));
        return 0;
    } catch (...) {
        last_refusal::note_current_exception();
        return -1;
    }
}

// This returns the latest handle even when that run has finished. Before any run it returns -1 and
// notes a refusal.
QV_API int32_t GetMacroHandle(void) {
    last_refusal::clear();
    std::lock_guard hold(runs_mutex);
    if (last_handle < 0) last_refusal::note("no macro run was started");
    return last_handle;
}

QV_API int32_t WaitForMacro(int32_t handle, char** verdicts) {
    last_refusal::clear();
    try {
        std::unique_lock hold(runs_mutex);
        const auto it = runs.find(handle);
        if (it == runs.end()) {
            last_refusal::note("no macro run has that handle");
            return -1;
        }
        Macro_Thread& run = *it->second;
        // This blocks until the run's thread flags it finished. A handle may be waited on again,
        // because the join is skipped once done.
        run_ended.wait(hold, [&] { return run.finished; });
        if (run.thread.joinable()) run.thread.join();
        // The verdict lines are handed back even when the result is 1.
        if (verdicts != nullptr) *verdicts = c_text(verdict_lines(run.report));
        if (run.report.parsed && run.report.completed && run.report.runtime_errors == 0) return 0;
        // The first failing check in this order picks the reason. For example, a macro that parsed
        // but did not complete is reported as "stopped on an error".
        last_refusal::note(!run.report.parsed      ? "the macro failed to parse"
                           : !run.report.completed ? "the macro stopped on an error"
                                                   : "the macro met run-time errors");
        return 1;
    } catch (...) {
        last_refusal::note_current_exception();
        return -1;
    }
}

}  // extern "C"
