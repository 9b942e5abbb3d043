/*
 * Writes text to a log file by descriptor, turning the file over into numbered older files by size
 * and reopening it when its name no longer leads to the open file. Each write decides whether to
 * look, once a second or after ask_reopen, and a look closes a descriptor whose file was renamed
 * or deleted. Failures pass through failed, which reports once through notice_ and closes; the
 * next complete write reports the recovery.
 */
#include "cli/rotating_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::atomic<bool> Rotating_Log::reopen_asked_{false};

namespace {

constexpr auto kLookInterval = std::chrono::seconds(1);

std::string older_name(const std::string& path, int number) { return path + "." + std::to_string(number); }

}  // namespace

Rotating_Log::Rotating_Log(std::string path, Log_Limits limits, std::function<void(const std::string&)> notice)
    : path_(std::move(path)), limits_(limits), notice_(std::move(notice)) {}

Rotating_Log::~Rotating_Log() { close(); }

void Rotating_Log::failed(const char* what, int error) {
    if (!failing_ && notice_)
        notice_("the log " + path_ + " could not be " + what + ": " + std::strerror(error) +
                "; the station goes on without it\n");
    failing_ = true;
    close();
}

bool Rotating_Log::open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed("opened", errno);
        return false;
    }
    struct stat status {};
    size_ = ::fstat(fd_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    return true;
}

void Rotating_Log::close() {
    if (fd_ < 0) return;
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && !failing_ && notice_) {
        notice_("the log " + path_ + " could not be closed: " + std::strerror(errno) + "\n");
        failing_ = true;
    }
}

// False when the name now leads to another file or to none.
bool Rotating_Log::still_ours() const {
    struct stat by_name {};
    struct stat by_descriptor {};
    if (::stat(path_.c_str(), &by_name) != 0 || ::fstat(fd_, &by_descriptor) != 0) return false;
    return by_name.st_dev == by_descriptor.st_dev && by_name.st_ino == by_descriptor.st_ino;
}

// With older_files 3, path.3 is removed, .2 becomes .3, .1 becomes .2 and path becomes .1; with 0
// the log itself is removed. The results of remove and rename are ignored, and the open that
// follows creates a fresh file.
void Rotating_Log::turn_over() {
    close();
    std::remove(older_name(path_, limits_.older_files).c_str());
    for (int number = limits_.older_files - 1; number >= 1; --number)
        std::rename(older_name(path_, number).c_str(), older_name(path_, number + 1).c_str());
    if (limits_.older_files > 0)
        std::rename(path_.c_str(), older_name(path_, 1).c_str());
    else
        std::remove(path_.c_str());
}

void Rotating_Log::write(std::string_view text) {
    const auto now = std::chrono::steady_clock::now();
    // When the second has passed, the || stops before exchange, so a pending reopen request stays
    // set until a later write.
    const bool look = now >= next_look_ || reopen_asked_.exchange(false);
    if (look) {
        next_look_ = now + kLookInterval;
        if (fd_ >= 0 && !still_ours()) close();
    }
    if (fd_ < 0 && (look || !failing_) && !open()) return;
    if (fd_ < 0) return;
    // The size_ > 0 test lets a text larger than the limit go into an empty file instead of
    // turning over before every write.
    if (size_ > 0 && size_ + text.size() > limits_.file_octets) {
        turn_over();
        if (!open()) return;
    }
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed("written", n < 0 ? errno : ENOSPC);
            return;
        }
        size_ += static_cast<uint64_t>(n);
        text.remove_prefix(static_cast<size_t>(n));
    }
    if (failing_ && notice_) notice_("the log " + path_ + " is written again\n");
    failing_ = false;
}
