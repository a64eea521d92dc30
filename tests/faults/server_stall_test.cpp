// A real server stopped with SIGSTOP, which keeps its connections open and answers nothing:
// before the run (the system still accepts the connection, the greeting never comes) and
// in the middle of it. The run ends after the limit of the one wait it was in, with one
// failure line, status 1 and no model, and the server serves again once continued.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "faults/faults_support.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using sqldb::kServerWaits;
using support::kConnectionFailed;
using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;

// What a loaded machine may add to a limit; the timer's rounding below it.
constexpr milliseconds kSlack{5000};
constexpr milliseconds kEarly{200};
// How long before the stop the wait that the stop holds may have begun: the client waits
// for an answer from the moment it sends its statement, and a server on a loaded machine
// may still be working on that statement when it is stopped. The client's own measure of
// that wait, from the start of its call, is in its cause line.
constexpr milliseconds kInFlight{2000};

milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Continues the server however the test ends, so that it can be stopped for good.
class StoppedServer {
  public:
    explicit StoppedServer(int pid)
        : pid_(pid), at_(Clock::now()), stopped_(::kill(pid, SIGSTOP) == 0) {}
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;
    bool stopped() const { return stopped_; }
    // Taken just before the signal is sent, so that a test thread preempted after sending
    // it cannot make the stop look later than it was.
    Clock::time_point at() const { return at_; }
    void resume() {
        if (stopped_) {
            ::kill(pid_, SIGCONT);
            stopped_ = false;
        }
    }

  private:
    int pid_;
    Clock::time_point at_;
    bool stopped_;
};

// The cause line of a run ended by a wait that reached its limit, as the client measured
// it from the start of the call that waited.
// The cause of a wait that reached its limit, then what to do about it (a regular
// expression), if anything.
bool endedByLimit(const std::string& err, std::chrono::seconds limit,
                  const std::string& nextStep = "") {
    return std::regex_match(err,
                            std::regex("create_project: [^\n]+ \\(error 2013\\): nothing came "
                                       "from the server for " +
                                       std::to_string(limit.count()) + " s" + nextStep + "\n"));
}

// A server that does not answer the connection points to the settings' Host.
const std::string kCheckHost =
    "; does 127\\.0\\.0\\.1:[0-9]+ answer as a MySQL server\\? check \"Host\" in "
    "/[^\n]+/console/create_project/config";

void expectNoModel(const e2e::Checkout& co) {
    for (const std::string& path : support::listTree(co.commandDir() + "/models")) {
        EXPECT_TRUE(path.ends_with("/")) << "a model was written: " << path;
    }
}

// A private server of the test's own with one table, and a checkout whose settings name it.
// Each stop is a test of its own, on a server of its own, so that CTest runs the two waits
// side by side.
class ServerStopped : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(own_.started()) << own_.startLog();
        ASSERT_GT(own_.pid(), 0);
        ASSERT_EQ(
            support::runSql(own_.server(),
                            "CREATE DATABASE cp_fault_stop;\nUSE cp_fault_stop;\n"
                            "CREATE TABLE stop_a (id bigint PRIMARY KEY, name varchar(40));\n")
                .status,
            0);
        support::writeAccountSettings(co_, own_.server(), "cp_fault_stop");
        options_.timeout = std::chrono::seconds(120);
    }

    // Only stopped, never broken: once continued, the server answers a whole run.
    void expectServesAgain() const {
        const e2e::Result again = co_.run({"-table", "stop_a"}, options_);
        EXPECT_EQ(again.out, kStart + kEnd);
        EXPECT_EQ(again.status, 0);
    }

    faults::PrivateServer own_;
    e2e::Checkout co_;
    e2e::RunOptions options_;
};

// Stopped before the run: the system still accepts the connection, the greeting never comes.
TEST_F(ServerStopped, BeforeTheRunTheGreetingWaitEndsAtItsLimitWithOneFailureLineAndNoModel) {
    {
        StoppedServer stop(own_.pid());
        ASSERT_TRUE(stop.stopped());
        const e2e::Result r = co_.run({"-table", "stop_a"}, options_);
        // From before the run: the wait for the greeting cannot begin any earlier.
        const milliseconds took = since(stop.at());
        const std::string seen = "status " + std::to_string(r.status) +
                                 (r.timedOut ? " (timed out)" : "") + "\nout: " + r.out +
                                 "err: " + r.err;
        EXPECT_FALSE(r.timedOut) << seen;
        EXPECT_EQ(r.out, kStart + kTableInfoNotRead + kEnd) << seen;
        EXPECT_TRUE(endedByLimit(r.err, kServerWaits.connect, kCheckHost)) << seen;
        EXPECT_EQ(r.status, 1) << seen;
        EXPECT_GE(took, kServerWaits.connect - kEarly) << seen;
        EXPECT_LT(took, kServerWaits.connect + kSlack) << seen;
        expectNoModel(co_);
    }
    expectServesAgain();
}

// Stopped in the middle of the run: no answer to a statement or its rows.
TEST_F(ServerStopped, MidRunTheStatementWaitEndsAtItsLimitWithOneFailureLineAndNoModel) {
    std::string tables = "stop_a";
    for (int i = 1; i < 6000; ++i) {
        tables += ",stop_a";
    }
    auto run = std::async(std::launch::async, [&] {
        return co_.run({"-table", tables}, options_);
    });
    // Stopped once the run is past its handshake: a few hundred statements prepared.
    std::optional<StoppedServer> stop;
    long prepared = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!stop && Clock::now() < deadline &&
           run.wait_for(milliseconds(0)) != std::future_status::ready) {
        prepared = support::globalStatus(own_.server(), "Com_stmt_prepare");
        if (prepared >= 300) {
            stop.emplace(own_.pid());
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    const e2e::Result r = run.get();
    ASSERT_TRUE(stop && stop->stopped())
        << "the run ended before the stop, " << prepared
        << " statements prepared when last asked: " << r.out << r.err;
    const milliseconds took = since(stop->at());
    const std::string seen = "stopped at " + std::to_string(prepared) +
                             " statements prepared; status " + std::to_string(r.status) +
                             (r.timedOut ? " (timed out)" : "") + "\nout: " + r.out +
                             "err: " + r.err + "server log: " + own_.errorLogTail();
    EXPECT_FALSE(r.timedOut) << seen;
    EXPECT_TRUE(r.out == kStart + kTableInfoNotRead + kEnd ||
                r.out == kStart + kConnectionFailed + kEnd)
        << seen;
    EXPECT_TRUE(endedByLimit(r.err, kServerWaits.read)) << seen;
    EXPECT_EQ(r.status, 1) << seen;
    EXPECT_GE(took, kServerWaits.read - kInFlight) << seen;
    EXPECT_LT(took, kServerWaits.read + kSlack) << seen;
    expectNoModel(co_);
    stop->resume();
    expectServesAgain();
}

}  // namespace
