#include "create_project/progress.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <utility>

#include "messages/messages.hpp"
#include "tool/write_all.hpp"

namespace create_project {
namespace {

// The line's bytes, gathered without allocating: some 120 at the most.
class LineText {
  public:
    void append(std::string_view piece) {
        if (piece.size() <= sizeof bytes_ - size_) {
            std::memcpy(bytes_ + size_, piece.data(), piece.size());
            size_ += piece.size();
        }
    }
    void number(long long n) {
        char digits[24] = {};
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    std::string_view text() const { return {bytes_, size_}; }

  private:
    char bytes_[200] = {};
    std::size_t size_ = 0;
};

// The columns of the terminal at fd, 0 when they cannot be read.
std::size_t terminalWidth(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

}  // namespace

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
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = done;
    total_ = total;
    const std::chrono::steady_clock::time_point now = clock_();
    if (now - start_ < kQuiet || (shown_ && what == what_ && now - drawn_ < kRedraw)) {
        what_ = what;
        return;
    }
    what_ = what;
    LineText line;
    line.number(static_cast<long long>(done));
    line.append("/");
    line.number(static_cast<long long>(total));
    line.append(what);
    draw(line.text(), now);
}

void ProgressLine::WaitBegins(std::chrono::seconds limit) {
    if (!terminal_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    waitLimit_ = limit;
    waitSince_ = clock_();
}

void ProgressLine::WaitEnds() {
    if (!terminal_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    waitSince_.reset();
    waitShown_ = -1;
}

void ProgressLine::tick() {
    if (!terminal_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!waitSince_) {
        return;
    }
    const std::chrono::steady_clock::time_point now = clock_();
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - *waitSince_);
    if (now - start_ < kQuiet || now - *waitSince_ < kQuiet || waited.count() == waitShown_) {
        return;
    }
    LineText line;
    if (!what_.empty()) {
        line.number(static_cast<long long>(done_));
        line.append("/");
        line.number(static_cast<long long>(total_));
        line.append(what_);
        line.append(", ");
    }
    line.append(messages::kProgressWaiting);
    line.number(waited.count());
    line.append(" s of ");
    line.number(waitLimit_.count());
    line.append(" s");
    draw(line.text(), now);
    waitShown_ = waited.count();
}

void ProgressLine::draw(std::string_view text, std::chrono::steady_clock::time_point now) {
    // "\r<prefix><text>ESC[K": written over the line before, whose longer end the ESC [ K
    // clears. A line as wide as the terminal would move the cursor to the next row on
    // some terminals, and a wider one wraps, and the carriage return of the next redraw
    // or of the erase goes back only to the start of the last row: the others would stay.
    LineText line;
    line.append("\r");
    std::string_view shown = messages::kCauseStart;
    LineText whole;
    whole.append(shown);
    whole.append(text);
    shown = whole.text();
    if (const std::size_t width = terminalWidth(fd_); width > 1 && shown.size() > width - 1) {
        shown = shown.substr(0, width - 1);  // ASCII only: one column per byte
    }
    line.append(shown);
    line.append(messages::kEraseToLineEnd);
    // Marked before it is written, so that a signal during the write takes it away.
    shown_ = true;
    tool::WriteAll(fd_, line.text());
    drawn_ = now;
}

void ProgressLine::erase() {
    if (!terminal_) {
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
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

ProgressTicker::ProgressTicker(ProgressLine& line)
    : line_(line), thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          while (!stop_.wait_for(lock, ProgressLine::kRedraw, [this] { return stopping_; })) {
              lock.unlock();
              line_.tick();
              lock.lock();
          }
      }) {}

ProgressTicker::~ProgressTicker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    thread_.join();
}

}  // namespace create_project
