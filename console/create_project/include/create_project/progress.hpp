#pragma once
// How far a long run has come, for a person at a terminal: one line on standard error that
// overwrites itself ("create_project: 1200/3000 tables read", then the files written),
// shown once the run has taken more than about a second, and taken away before any other
// line is printed, at the end and on a signal. Logs, pipes and scripts never see it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "sqldb/mysql_client.hpp"

namespace create_project {

// What a step tells after each table: done of total.
using ProgressReport = std::function<void(std::size_t done, std::size_t total)>;

// Also told of each wait for the server (sqldb::WaitWatcher): a wait that lasts longer than
// kQuiet is shown on the line, with how long it has lasted of its limit, so that a stalled
// server never looks like a run that hangs ("create_project: 1417/4003 tables read, waiting
// for the server: 3 s of 30 s"). The line is cut to the terminal's width less one column,
// read at each redraw, so that it never wraps and leaves a row behind.
// (clang-tidy 14 asks a final class with a protected base destructor for a virtual one.)
class ProgressLine final : public sqldb::WaitWatcher {  // NOLINT(*-virtual-class-destructor)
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

    // Whether the line is ever shown, so whether a ticker is worth its thread.
    bool onTerminal() const { return terminal_; }

    // The two steps' reports.
    void tablesRead(std::size_t done, std::size_t total);
    void filesWritten(std::size_t done, std::size_t total);

    // The client's waits; the line shows one only at the next tick.
    void WaitBegins(std::chrono::seconds limit) override;
    void WaitEnds() override;
    // Shows the wait under way, once it has lasted kQuiet, in whole seconds: called about
    // every kRedraw by a ProgressTicker while the client waits.
    void tick();

    // Takes the line away, when it is shown, so that the next line begins at the start of
    // the row: a carriage return and ESC [ K.
    void erase();
    // The same for a signal handler: async-signal-safe, one atomic exchange and one write.
    void eraseFromSignal() noexcept;

  private:
    // Draws "\r<prefix><text>ESC[K", the text cut to the terminal's width less one column.
    void draw(std::string_view text, std::chrono::steady_clock::time_point now);
    void show(std::size_t done, std::size_t total, std::string_view what);

    int fd_;
    bool terminal_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    // The drawing and what it shows: the steps and the ticker's thread both draw.
    std::mutex mutex_;
    std::chrono::steady_clock::time_point drawn_;  // when the line last changed
    std::string_view what_;                        // what it counts now
    std::size_t done_ = 0;                         // the count shown, for a wait
    std::size_t total_ = 0;
    std::chrono::seconds waitLimit_{0};
    std::optional<std::chrono::steady_clock::time_point> waitSince_;  // a wait under way
    long long waitShown_ = -1;  // the seconds of it on the line
    // Lock-free, so that a signal handler may read and clear it.
    std::atomic<bool> shown_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Ticks the line about every kRedraw on a thread of its own, from construction until
// destruction, which waits for the thread to end (at once, not at the next tick).
class ProgressTicker {
  public:
    explicit ProgressTicker(ProgressLine& line);
    ~ProgressTicker();
    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

  private:
    ProgressLine& line_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace create_project
