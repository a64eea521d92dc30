#include "create_project/progress.hpp"

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <utility>

#include "messages/messages.hpp"
#include "tool/write_all.hpp"

namespace create_project {

ProgressLine::ProgressLine(int fd, bool terminal, Clock clock)
    : fd_(fd), terminal_(terminal), clock_(std::move(clock)), start_(clock_()) {}

ProgressLine::~ProgressLine() {
    erase();
}

void ProgressLine::tablesRead(std::size_t done, std::size_t total) {
    show(done, total, messages::kProgressTablesRead);
}

void ProgressLine::filesWritten(std::size_t done, std::size_t total) {
    show(done, total, messages::kProgressFilesWritten);
}

void ProgressLine::show(std::size_t done, std::size_t total, std::string_view what) {
    if (!terminal_) {
        return;
    }
    const std::chrono::steady_clock::time_point now = clock_();
    if (now - start_ < kQuiet || (shown_ && what == what_ && now - drawn_ < kRedraw)) {
        return;
    }
    // "\r<prefix><done>/<total><what>ESC[K": written over the line before, whose longer
    // end the ESC [ K clears. Some 80 bytes at the most.
    char line[160] = {};
    std::size_t size = 0;
    const auto append = [&](std::string_view piece) {
        if (piece.size() <= sizeof line - size) {
            std::memcpy(line + size, piece.data(), piece.size());
            size += piece.size();
        }
    };
    char digits[24] = {};
    const auto number = [&](std::size_t n) {
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    };
    append("\r");
    append(messages::kCauseStart);
    number(done);
    append("/");
    number(total);
    append(what);
    append(messages::kEraseToLineEnd);
    // Marked before it is written, so that a signal during the write takes it away.
    shown_ = true;
    tool::WriteAll(fd_, std::string_view(line, size));
    drawn_ = now;
    what_ = what;
}

void ProgressLine::erase() {
    eraseFromSignal();
}

void ProgressLine::eraseFromSignal() noexcept {
    if (shown_.exchange(false)) {
        // Not WriteAll: the handler may call nothing but async-signal-safe functions, and a
        // short write of four bytes to a terminal does not happen.
        [[maybe_unused]] const ssize_t written =
            ::write(fd_, messages::kEraseLine.data(), messages::kEraseLine.size());
    }
}

}  // namespace create_project
