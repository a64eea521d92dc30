// The server going away in the middle of a run: between two tables, in the middle of a
// table's rows (or falling silent there), and a real server killed with SIGKILL while the
// command reads from it. Whatever the moment, the run must print one failure line, end
// with status 1, write no model file at all (the catalogue is dropped), and finish well
// within its time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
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

using support::kConnectionFailed;
using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;

constexpr auto kLimit = std::chrono::seconds(60);

// Twenty columns, so that a cut after a few rows lies well inside the answer.
std::string wideTable(const std::string& name) {
    std::string sql =
        "CREATE TABLE IF NOT EXISTS " + name + " (id bigint PRIMARY KEY COMMENT 'row'";
    for (int i = 2; i <= 20; ++i) {
        sql += ", c" + std::to_string(i) + " varchar(40) COMMENT 'column " + std::to_string(i) +
               " 说明'";
    }
    return sql + ");\n";
}

// Loaded by every test process; CTest runs them in parallel, so nothing is dropped. The
// account holds SELECT through a database pattern ("_" matches any character), which does
// not spare the tables the check for columns it may not read: a statement of its own, with
// a cut point of its own.
const std::string kSchema =
    "CREATE DATABASE IF NOT EXISTS cp_fault_drop;\nUSE cp_fault_drop;\n" + wideTable("drop_a") +
    wideTable("drop_b") + wideTable("drop_c") +
    "CREATE USER IF NOT EXISTS 'cp_fault_drop'@'%' IDENTIFIED BY 'Kx-7391-cut';\n"
    "GRANT SELECT ON `cp_fault_drop`.* TO 'cp_fault_drop'@'%';\n";

class ServerDrop : public faults::SharedServerSuite<kSchema> {
  protected:
    // What a run through the proxy gave, and what the proxy saw.
    struct ProxiedRun {
        e2e::Result result;
        bool cutMade = false;
        std::optional<std::size_t> sentAfterCut;  // by the client, once it closed its end
    };

    // Runs -table drop_a,drop_b,drop_c through a proxy that breaks the connection.
    ProxiedRun runThroughProxy(faults::Cut cut, int statement, int rows) {
        faults::CuttingProxy proxy(server_->port, cut, statement, rows);
        support::writeSettings(co_, support::SettingsJson()
                                        .user("cp_fault_drop")
                                        .password("Kx-7391-cut")
                                        .host("127.0.0.1:" + proxy.port())
                                        .dbName("cp_fault_drop")
                                        .charset("utf8mb4")
                                        .text());
        e2e::RunOptions options;
        options.timeout = kLimit;
        ProxiedRun run;
        run.result = co_.run({"-table", "drop_a,drop_b,drop_c"}, options);
        run.cutMade = proxy.cutMade();
        run.sentAfterCut = proxy.sentAfterCut();
        return run;
    }

    struct DropCase {
        const char* name;
        faults::Cut cut;
        int statement;  // counted from 1
        int rows;       // rows passed on before the cut (InRows, StallInRows)
        const std::string* line;
        std::string cause;     // the start of its line on standard error
        std::string end = {};  // what the line ends with after the error number
    };

    // One failure line, its cause on standard error with the client library's words and
    // error number, status 1, no model file (only the empty model directory), and nothing
    // sent on the connection after the cut.
    void expectFailedRun(const DropCase& c) {
        const ProxiedRun run = runThroughProxy(c.cut, c.statement, c.rows);
        const e2e::Result& r = run.result;
        ASSERT_TRUE(run.cutMade) << "the run never reached the cut: " << r.out;
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.out, kStart + *c.line + kEnd);
        EXPECT_TRUE(
            std::regex_match(r.err, std::regex("create_project: " + c.cause +
                                               ": [^\n]+ \\(error 20[0-9][0-9]\\)" + c.end + "\n")))
            << r.err;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(support::listTree(co_.commandDir() + "/models"), std::vector<std::string>{});
        EXPECT_EQ(run.sentAfterCut, std::optional<std::size_t>(0));
    }

    e2e::Checkout co_;
};

// The start of the cause of a failed prepare at the table.
std::string prepareCause(const std::string& table) {
    return "table \"" + table + "\": the column query could not be prepared";
}

// The start of the cause of a failed check that the account may read every column of the
// tables of one batch.
std::string checkCause(const std::string& first, const std::string& last) {
    return "tables \"" + first + "\" to \"" + last +
           "\": the check that the account may read every column could not "
           "be prepared";
}

// The start of the cause of rows cut short in the table.
std::string rowsCause(const std::string& table, const std::string& rows) {
    return "table \"" + table + "\": its rows were cut short after " + rows;
}

// Wherever the connection is lost, the first failure decides the line and its cause and
// ends the step: before a prepare, that prepare's; inside a table's rows, that table's,
// also with tables after it. Nothing more goes to the server after the loss.
TEST_F(ServerDrop, CutAnywherePrintsTheFirstFailureAndWritesNoModel) {
    // The statements in the order they are prepared: the account's own grants, then per
    // table the column query, then the check that the account may read every column, one
    // statement for the three tables. The first four are executed.
    const DropCase cases[] = {
        {"before the own grants", faults::Cut::AtPrepare, 1, 0, &kTableInfoNotRead,
         "the account's own grants: the query could not be prepared"},
        {"before the first table", faults::Cut::AtPrepare, 2, 0, &kTableInfoNotRead,
         prepareCause("drop_a")},
        {"before the second table", faults::Cut::AtPrepare, 3, 0, &kTableInfoNotRead,
         prepareCause("drop_b")},
        {"before the last table", faults::Cut::AtPrepare, 4, 0, &kTableInfoNotRead,
         prepareCause("drop_c")},
        {"before the check", faults::Cut::AtPrepare, 5, 0, &kTableInfoNotRead,
         checkCause("drop_a", "drop_c")},
        {"before the first row", faults::Cut::InRows, 2, 0, &kConnectionFailed,
         rowsCause("drop_a", "0 rows")},
        {"in the first table's rows", faults::Cut::InRows, 2, 5, &kConnectionFailed,
         rowsCause("drop_a", "5 rows")},
        {"in the second table's rows", faults::Cut::InRows, 3, 5, &kConnectionFailed,
         rowsCause("drop_b", "5 rows")},
        {"in the last table's rows", faults::Cut::InRows, 4, 5, &kConnectionFailed,
         rowsCause("drop_c", "5 rows")},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailedRun(c);
    }
}

// A server that stops answering inside the second table's rows: after the wait's limit the
// rows are reported cut short, with the limit, not the next table's prepare.
TEST_F(ServerDrop, StallInsideATablesRowsIsReportedAsTheStall) {
    expectFailedRun({"stalled in the second table's rows", faults::Cut::StallInRows, 3, 4,
                     &kConnectionFailed, rowsCause("drop_b", "4 rows"),
                     ": nothing came from the server for " +
                         std::to_string(sqldb::kServerWaits.read.count()) + " s"});
}

// The same three tables read through the proxy without a cut: the proxy itself is sound.
TEST_F(ServerDrop, ProxyWithoutCutPassesTheWholeConversation) {
    const ProxiedRun run = runThroughProxy(faults::Cut::AtPrepare, 99, 0);
    const e2e::Result& r = run.result;
    EXPECT_FALSE(run.cutMade);
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(r.status, 0);
    const std::optional<std::string> model =
        support::readFile(co_.commandDir() + "/models/DropC.go");
    ASSERT_TRUE(model);
    std::size_t fields = 0;
    for (std::size_t at = 0; (at = model->find("xorm:", at)) != std::string::npos; ++at) {
        ++fields;
    }
    EXPECT_EQ(fields, 20u);
}

// A real server, killed with SIGKILL while the command works through thousands of
// tables: wherever the kill lands (a prepare, an execute, the rows), one failure line.
TEST(ServerKilled, MidRunGivesOneFailureLineNoModelAndNoHang) {
    faults::PrivateServer own;
    ASSERT_TRUE(own.started()) << own.startLog();
    const support::MariaDb& server = own.server();
    ASSERT_EQ(support::runSql(server, "CREATE DATABASE cp_fault_kill;\nUSE cp_fault_kill;\n" +
                                          wideTable("kill_a"))
                  .status,
              0);

    e2e::Checkout co;
    support::writeAccountSettings(co, server, "cp_fault_kill");
    std::string tables = "kill_a";
    for (int i = 1; i < 6000; ++i) {
        tables += ",kill_a";
    }
    e2e::RunOptions options;
    options.timeout = kLimit;
    auto run = std::async(std::launch::async, [&] { return co.run({"-table", tables}, options); });

    // Kill once the run is well on its way: a few hundred statements prepared.
    const auto started = std::chrono::steady_clock::now();
    long prepared = -1;
    std::optional<std::chrono::milliseconds> killedAfter;
    const auto deadline = started + std::chrono::seconds(30);
    while (!killedAfter && std::chrono::steady_clock::now() < deadline &&
           run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        prepared = support::globalStatus(server, "Com_stmt_prepare");
        if (prepared >= 300) {
            const int pid = own.pid();
            ASSERT_GT(pid, 0);
            if (::kill(pid, SIGKILL) == 0) {
                killedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const e2e::Result r = run.get();
    // Enough to tell afterwards where the kill landed and what each side saw.
    const std::string seen =
        (killedAfter ? "killed " + std::to_string(killedAfter->count()) + " ms into the run"
                     : std::string("never killed")) +
        ", " + std::to_string(prepared) + " statements prepared when last asked; status " +
        std::to_string(r.status) + (r.timedOut ? " (timed out)" : "") + "\nout: " + r.out +
        "err: " + faults::shown(r.err) + "\nserver log: " + own.errorLogTail();
    ASSERT_TRUE(killedAfter) << "the run ended before the kill: " << seen;
    EXPECT_FALSE(r.timedOut) << seen;
    EXPECT_TRUE(r.out == kStart + kTableInfoNotRead + kEnd ||
                r.out == kStart + kConnectionFailed + kEnd)
        << seen;
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("create_project: table \"kill_a\": [^\n]+ \\(error 20[0-9][0-9]\\)\n")))
        << seen;
    EXPECT_EQ(r.status, 1) << seen;
    EXPECT_EQ(support::listTree(co.commandDir() + "/models"), std::vector<std::string>{});
}

}  // namespace
