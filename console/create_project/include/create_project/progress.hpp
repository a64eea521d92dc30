#pragma once
// How far a long run has come, for a person at a terminal: one line on standard error that
// overwrites itself ("create_project: 1200/3000 tables read", then the files written),
// shown once the run has taken more than about a second, and taken away before any other
// line is printed, at the end and on a signal. Logs, pipes and scripts never see it.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

namespace create_project {

// What a step tells after each table: done of total.
using ProgressReport = std::function<void(std::size_t done, std::size_t total)>;

class ProgressLine {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long a run stays quiet, and how often the line changes at most.
    static constexpr std::chrono::milliseconds kQuiet{1000};
    static constexpr std::chrono::milliseconds kRedraw{100};

    // The line goes to fd, and only when terminal says that fd is a terminal; the run
    // begins now, by clock.
    ProgressLine(int fd, bool terminal, Clock clock);
    // Takes the line away, as erase() does.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The two steps' reports.
    void tablesRead(std::size_t done, std::size_t total);
    void filesWritten(std::size_t done, std::size_t total);

    // Takes the line away, when it is shown, so that the next line begins at the start of
    // the row: a carriage return and ESC [ K.
    void erase();
    // The same for a signal handler: async-signal-safe, one atomic exchange and one write.
    void eraseFromSignal() noexcept;

  private:
    void show(std::size_t done, std::size_t total, std::string_view what);

    int fd_;
    bool terminal_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;  // when the line last changed
    std::string_view what_;                        // what it counts now
    // Lock-free, so that a signal handler may read and clear it.
    std::atomic<bool> shown_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace create_project
