// A real server stopped with SIGSTOP, which keeps its connections open and answers nothing:
// before the run (the system still accepts the connection, the greeting never comes) and
// in the middle of it. The run ends after the limit of the one wait it was in, with one
// failure line, status 1 and no model, and the server serves again once continued.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "console/create_project/mysql_client.hpp"
#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using create_project::kServerWaits;
using support::kConnectionFailed;
using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;

// What a loaded machine may add to a limit; the timer's rounding below it.
constexpr milliseconds kSlack{5000};
constexpr milliseconds kEarly{200};

milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Continues the server however the test ends, so that it can be stopped for good.
class StoppedServer {
  public:
    explicit StoppedServer(int pid) : pid_(pid), stopped_(::kill(pid, SIGSTOP) == 0) {}
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;
    bool stopped() const { return stopped_; }
    void resume() {
        if (stopped_) {
            ::kill(pid_, SIGCONT);
            stopped_ = false;
        }
    }

  private:
    int pid_;
    bool stopped_;
};

void expectNoModel(const e2e::Checkout& co) {
    for (const std::string& path : e2e::listTree(co.commandDir() + "/models")) {
        EXPECT_TRUE(path.ends_with("/")) << "a model was written: " << path;
    }
}

TEST(ServerStopped, EachWaitEndsAtItsLimitWithOneFailureLineAndNoModel) {
    faults::PrivateServer own;
    ASSERT_TRUE(own.started()) << own.startLog();
    const support::MariaDb& server = own.server();
    ASSERT_GT(own.pid(), 0);
    ASSERT_EQ(support::runSql(server,
                              "CREATE DATABASE cp_fault_stop;\nUSE cp_fault_stop;\n"
                              "CREATE TABLE stop_a (id bigint PRIMARY KEY, name varchar(40));\n")
                  .status,
              0);
    e2e::Checkout co;
    support::writeAccountSettings(co, server, "cp_fault_stop");
    e2e::RunOptions options;
    options.timeout = std::chrono::seconds(120);

    {
        SCOPED_TRACE("stopped before the run: the greeting never comes");
        StoppedServer stop(own.pid());
        ASSERT_TRUE(stop.stopped());
        const Clock::time_point start = Clock::now();
        const e2e::Result r = co.run({"-table", "stop_a"}, options);
        const milliseconds took = since(start);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.out, kStart + kTableInfoNotRead + kEnd);
        EXPECT_EQ(r.status, 1);
        EXPECT_GE(took, kServerWaits.connect - kEarly);
        EXPECT_LT(took, kServerWaits.connect + kSlack);
        expectNoModel(co);
    }

    {
        SCOPED_TRACE("stopped in the middle of the run: no answer to a statement or its rows");
        std::string tables = "stop_a";
        for (int i = 1; i < 6000; ++i) {
            tables += ",stop_a";
        }
        auto run = std::async(std::launch::async, [&] {
            return co.run({"-table", tables}, options);
        });
        // Stopped once the run is past its handshake: a few hundred statements prepared.
        std::optional<StoppedServer> stop;
        Clock::time_point stoppedAt;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!stop && Clock::now() < deadline &&
               run.wait_for(milliseconds(0)) != std::future_status::ready) {
            if (support::globalStatus(server, "Com_stmt_prepare") >= 300) {
                stop.emplace(own.pid());
                stoppedAt = Clock::now();
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        const e2e::Result r = run.get();
        const milliseconds took = since(stoppedAt);
        ASSERT_TRUE(stop && stop->stopped()) << "the run ended before the stop: " << r.out;
        EXPECT_FALSE(r.timedOut);
        EXPECT_TRUE(r.out == kStart + kTableInfoNotRead + kEnd ||
                    r.out == kStart + kConnectionFailed + kEnd)
            << r.out;
        EXPECT_EQ(r.status, 1);
        EXPECT_GE(took, kServerWaits.read - kEarly);
        EXPECT_LT(took, kServerWaits.read + kSlack);
        expectNoModel(co);
        stop->resume();
    }

    // Only stopped, never broken: once continued, the server answers a whole run.
    const e2e::Result again = co.run({"-table", "stop_a"}, options);
    EXPECT_EQ(again.out, kStart + kEnd);
    EXPECT_EQ(again.status, 0);
}

}  // namespace
