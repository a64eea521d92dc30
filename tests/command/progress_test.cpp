// The progress line: shown on a terminal only, once the run has taken more than a second,
// no more often than its redraw time, and taken away (carriage return, ESC [ K) only when
// it stands there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "create_project/progress.hpp"

namespace {

using create_project::ProgressLine;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A pipe that takes what the line writes, and a clock the test moves.
class Progress : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(::pipe2(pipe_, O_NONBLOCK), 0); }
    void TearDown() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    ProgressLine::Clock clock() {
        return [this] { return Clock::time_point(now_); };
    }
    // What was written since the last call.
    std::string written() {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    int pipe_[2] = {-1, -1};
    milliseconds now_{0};
};

TEST_F(Progress, OnATerminalAfterASecondEachChangeAtMostEveryTenthOfASecond) {
    ProgressLine line(pipe_[1], true, clock());
    now_ = milliseconds(999);
    line.tablesRead(1, 3000);
    line.erase();
    EXPECT_EQ(written(), "") << "within the first second";

    now_ = milliseconds(1000);
    line.tablesRead(1200, 3000);
    EXPECT_EQ(written(), "\rcreate_project: 1200/3000 tables read\x1b[K");
    now_ = milliseconds(1099);
    line.tablesRead(1201, 3000);
    EXPECT_EQ(written(), "") << "sooner than the redraw time";
    now_ = milliseconds(1100);
    line.tablesRead(3000, 3000);
    EXPECT_EQ(written(), "\rcreate_project: 3000/3000 tables read\x1b[K");
    now_ = milliseconds(1101);
    line.filesWritten(1, 2999);
    EXPECT_EQ(written(), "\rcreate_project: 1/2999 files written\x1b[K") << "a new count at once";

    line.erase();
    EXPECT_EQ(written(), "\r\x1b[K");
    line.erase();
    line.eraseFromSignal();
    EXPECT_EQ(written(), "") << "nothing left to take away";

    now_ = milliseconds(1102);
    line.filesWritten(2, 2999);
    EXPECT_EQ(written(), "\rcreate_project: 2/2999 files written\x1b[K") << "shown again at once";
    line.eraseFromSignal();
    EXPECT_EQ(written(), "\r\x1b[K");
}

TEST_F(Progress, NeverWhenNotATerminal) {
    {
        ProgressLine line(pipe_[1], false, clock());
        now_ = std::chrono::hours(1);
        line.tablesRead(1, 2);
        line.filesWritten(1, 2);
        line.erase();
        line.eraseFromSignal();
    }
    EXPECT_EQ(written(), "");
}

TEST_F(Progress, TakenAwayWhenTheRunEnds) {
    {
        ProgressLine line(pipe_[1], true, clock());
        now_ = milliseconds(5000);
        line.filesWritten(7, 9);
    }
    EXPECT_EQ(written(), "\rcreate_project: 7/9 files written\x1b[K\r\x1b[K");
}

// A wait is shown at a tick once it has lasted a second, in whole seconds, each second
// once, with the count of the step when there is one; a wait that ended shows nothing.
TEST_F(Progress, AWaitThatLastsASecondIsShownAtTheNextTick) {
    ProgressLine line(pipe_[1], true, clock());
    line.WaitBegins(std::chrono::seconds(10));
    now_ = milliseconds(999);
    line.tick();
    EXPECT_EQ(written(), "") << "within the first second";
    now_ = milliseconds(1000);
    line.tick();
    EXPECT_EQ(written(), "\rcreate_project: waiting for the server: 1 s of 10 s\x1b[K");
    now_ = milliseconds(1900);
    line.tick();
    EXPECT_EQ(written(), "") << "the same second";
    line.WaitEnds();
    line.tablesRead(3, 9);
    EXPECT_EQ(written(), "\rcreate_project: 3/9 tables read\x1b[K");

    now_ = milliseconds(2000);
    line.WaitBegins(std::chrono::seconds(30));
    now_ = milliseconds(2999);
    line.tick();
    EXPECT_EQ(written(), "") << "this wait lasted less than a second";
    now_ = milliseconds(4500);
    line.tick();
    EXPECT_EQ(written(),
              "\rcreate_project: 3/9 tables read, waiting for the server: 2 s of 30 s\x1b[K");
    line.WaitEnds();
    now_ = milliseconds(9000);
    line.tick();
    EXPECT_EQ(written(), "") << "no wait under way";
    line.erase();
    EXPECT_EQ(written(), "\r\x1b[K");
}

TEST_F(Progress, NoWaitShownWhenNotATerminal) {
    ProgressLine line(pipe_[1], false, clock());
    line.WaitBegins(std::chrono::seconds(10));
    now_ = std::chrono::hours(1);
    line.tick();
    line.WaitEnds();
    EXPECT_EQ(written(), "");
}

}  // namespace
