// Every wait on the server ends: a listener that never speaks and a server that stops
// answering (at any point of the conversation) fail the step after the limit of that one
// wait, while a slow server that keeps answering is never cut.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_mysql/harness.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"

namespace fake_mysql {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Short limits, and different ones, so that a test sees which of them ended a wait.
constexpr sqldb::ServerWaits kShortWaits{seconds(1), seconds(2), seconds(2)};
// What a machine under load (or a sanitizer) may add to a limit before the step ends.
constexpr milliseconds kSlack{4000};
// Below a limit by less than the timer's rounding.
constexpr milliseconds kEarly{200};

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

Script StallingScript(Stall stall) {
    Script script;
    script.stall = stall;
    script.tables["t"] = {{"id", "int", ""}, {"name", "varchar", ""}};
    // The server outwaits every client limit, and ends a client that has none.
    script.timeout = sqldb::kServerWaits.read + seconds(15);
    return script;
}

struct StallCase {
    const char* name;
    Stall stall;
    seconds limit;           // the limit that ends the wait
    const char* failedStep;  // "prepare", "execute" or "rows"
    // How the failed call's error begins ("@" stands for the address); nullptr for rows,
    // which give none.
    const char* wordsBegin;
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

class ClientWait : public testing::TestWithParam<StallCase> {};

// The step at which the server went silent fails after its limit, with nothing retried.
TEST_P(ClientWait, SilentServerFailsTheStepAfterOneLimit) {
    const StallCase& c = GetParam();
    const Script script = StallingScript(c.stall);
    Server server(script);
    std::unique_ptr<sqldb::Handle> handle = OpenClient(SettingsFor(server, script), kShortWaits);

    const Clock::time_point start = Clock::now();
    std::string failedStep;
    std::string words;  // the error of a failed prepare or execute
    tool::Expected<std::unique_ptr<sqldb::Statement>> statement = handle->Prepare(kColumnQuery);
    if (!statement) {
        failedStep = "prepare";
        words = statement.error().text;
    } else {
        tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({"t"});
        if (!rows) {
            failedStep = "execute";
            words = rows.error().text;
        } else {
            while ((*rows)->Next()) {
            }
            failedStep = (*rows)->Failure() ? "rows" : "none";
        }
    }
    const milliseconds took = Since(start);
    handle->Close();

    EXPECT_EQ(failedStep, c.failedStep);
    // The words give the library's error number, say that the server fell silent and for
    // how long, and a connection names the address it tried.
    if (c.wordsBegin == nullptr) {
        EXPECT_EQ(words, "");
    } else {
        std::string begin = c.wordsBegin;
        if (const std::size_t at = begin.find('@'); at != std::string::npos) {
            begin.replace(at, 1, server.Address());
        }
        EXPECT_TRUE(words.starts_with(begin)) << words;
        EXPECT_TRUE(words.ends_with(" (error 2013): nothing came from the server for " +
                                    std::to_string(c.limit.count()) + " s"))
            << words;
    }
    EXPECT_TRUE(server.Snapshot().stalled);
    EXPECT_GE(took, c.limit - kEarly);
    EXPECT_LT(took, c.limit + kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    StallPoints, ClientWait,
    testing::Values(StallCase{"Greeting", Stall::kGreeting, kShortWaits.connect, "prepare",
                              "connect to @: "},
                    StallCase{"SetNames", Stall::kSetNames, kShortWaits.read, "prepare",
                              "connect to @: SET NAMES utf8: "},
                    StallCase{"Prepare", Stall::kPrepare, kShortWaits.read, "prepare", ""},
                    StallCase{"Execute", Stall::kExecute, kShortWaits.read, "execute", ""},
                    StallCase{"InRows", Stall::kInRows, kShortWaits.read, "rows", nullptr}),
    CaseName());

// Every packet comes late but within the limit: the conversation as a whole, and one
// execution with its rows alone, take longer than a limit and are read whole.
TEST(ClientWait, SlowServerThatKeepsAnsweringIsNeverCut) {
    Script script;
    script.packetDelay = milliseconds(250);
    script.tables["t"] = {{"a", "int", ""}, {"b", "int", ""}, {"c", "int", ""}, {"d", "int", ""}};
    Server server(script);
    const sqldb::ServerWaits waits{seconds(1), seconds(1), seconds(1)};
    std::unique_ptr<sqldb::Handle> handle = OpenClient(SettingsFor(server, script), waits);

    const Clock::time_point start = Clock::now();
    tool::Expected<std::unique_ptr<sqldb::Statement>> statement = handle->Prepare(kColumnQuery);
    ASSERT_TRUE(statement) << statement.error().text;
    const Clock::time_point executed = Clock::now();
    tool::Expected<std::unique_ptr<sqldb::Rows>> rows = (*statement)->Execute({"t"});
    ASSERT_TRUE(rows) << rows.error().text;
    std::size_t count = 0;
    while ((*rows)->Next()) {
        ++count;
    }
    const milliseconds execution = Since(executed);
    EXPECT_FALSE((*rows)->Failure());
    EXPECT_EQ(count, 4U);
    // Column count, three definitions, EOF, four rows, EOF: ten packets of 250 ms.
    EXPECT_GT(execution, 2 * waits.read);
    EXPECT_GT(Since(start), 4 * waits.read);
    handle->Close();
}

// A server that stops reading while the client sends a long statement: the client's wait
// for room to send ends at the write limit, not when the server goes. The statement is as
// long as the client sends (a table name just under its 4 MiB packet limit), since the
// client's send buffer alone takes in some 2 MiB here, beside what the server's small
// receive buffer takes.
TEST(ClientWait, ServerThatStopsReadingEndsTheSendAtTheWriteLimit) {
    Script script;
    script.stall = Stall::kReading;
    script.receiveBuffer = 4096;
    script.timeout = sqldb::kServerWaits.read + seconds(15);
    Server server(script);
    // The read limit longest, so that only the write limit can end the wait soon.
    const sqldb::ServerWaits waits{seconds(1), seconds(10), seconds(2)};
    std::unique_ptr<sqldb::Handle> handle = OpenClient(SettingsFor(server, script), waits);
    tool::Expected<std::unique_ptr<sqldb::Statement>> statement = handle->Prepare(kColumnQuery);
    ASSERT_TRUE(statement) << statement.error().text;

    const Clock::time_point start = Clock::now();
    const tool::Expected<std::unique_ptr<sqldb::Rows>> rows =
        (*statement)->Execute({std::string(std::size_t{4095} * 1024, 'n')});
    const milliseconds took = Since(start);
    handle->Close();

    ASSERT_FALSE(rows) << "the statement was sent whole";
    // Connector/C's words for a send it gave up.
    EXPECT_EQ(rows.error().text, "Server has gone away (error 2006)");
    EXPECT_TRUE(server.Snapshot().stalled);
    EXPECT_GE(took, waits.write - kEarly);
    EXPECT_LT(took, waits.write + kSlack);
}

struct RunCase {
    const char* name;
    Stall stall;
    seconds limit;
    const std::string& line;
};

class RunWait : public testing::TestWithParam<RunCase> {};

// The command itself, with the limits it ships with: the failure line, status 1 and no
// model once the one wait reaches its limit.
TEST_P(RunWait, SilentServerEndsTheRunWithItsLineAfterTheLimit) {
    const RunCase& c = GetParam();
    const Script script = StallingScript(c.stall);
    Server server(script);
    const e2e::Checkout checkout;
    WriteSettingsFor(checkout, server, script);
    e2e::RunOptions options;
    options.timeout = seconds(120);

    const Clock::time_point start = Clock::now();
    const e2e::Result r = checkout.run({"-table", "t"}, options);
    const milliseconds took = Since(start);

    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.out, support::kStart + c.line + support::kEnd);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(server.Snapshot().stalled);
    EXPECT_GE(took, c.limit - kEarly);
    EXPECT_LT(took, c.limit + kSlack);
    for (const std::string& path : support::listTree(checkout.commandDir() + "/models")) {
        EXPECT_TRUE(path.ends_with("/")) << "a model was written: " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StallPoints, RunWait,
    testing::Values(
        RunCase{"Greeting", Stall::kGreeting, sqldb::kServerWaits.connect,
                support::kTableInfoNotRead},
        RunCase{"SetNames", Stall::kSetNames, sqldb::kServerWaits.read, support::kTableInfoNotRead},
        RunCase{"InRows", Stall::kInRows, sqldb::kServerWaits.read, support::kConnectionFailed}),
    CaseName());

}  // namespace
}  // namespace fake_mysql
