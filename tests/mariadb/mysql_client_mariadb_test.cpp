// The MySQL client itself against the fixture's MariaDB, with statements of the tests'
// own: values of any length, NULLs, several parameters, the packet limit, and the order in
// which statements, result sets and the handle may be closed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sqldb/db.hpp"
#include "create_project/dsn.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/mysql_handle.hpp"

namespace {

using namespace create_project;

using sqldb::Row;

const support::MariaDb& server() {
    return support::requireFixtureMariaDb();
}

std::string dsn(const std::string& charset = "utf8mb4") {
    return server().user + ":" + server().password + "@tcp(127.0.0.1:" + server().port +
           ")/?charset=" + charset;
}

// A handle of the client for the endpoint this name reads as.
std::unique_ptr<sqldb::Handle> openClient(const std::string& dsn) {
    return support::openMysqlHandle(endpointOf(dsn));
}

// The statement, or nullptr after a failure: most tests here look at what succeeds.
std::unique_ptr<sqldb::Statement> prepare(sqldb::Handle& db, std::string_view query) {
    tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db.Prepare(query);
    return statement ? std::move(*statement) : nullptr;
}

std::unique_ptr<sqldb::Rows> execute(sqldb::Statement& statement,
                                     const std::vector<std::string>& arguments) {
    tool::Expected<std::unique_ptr<sqldb::Rows>> rows = statement.Execute(arguments);
    return rows ? std::move(*rows) : nullptr;
}

// The error of a prepare that must fail, or "(prepared)".
std::string prepareError(sqldb::Handle& db, std::string_view query) {
    const tool::Expected<std::unique_ptr<sqldb::Statement>> statement = db.Prepare(query);
    return statement ? "(prepared)" : statement.error().text;
}

std::vector<Row> readAll(sqldb::Rows& rows) {
    std::vector<Row> all;
    while (rows.Next()) {
        all.push_back(rows.Current());
    }
    return all;
}

TEST(MysqlClient, ValuesOfAnyLengthAndNullsPerColumn) {
    auto db = openClient(dsn());
    ASSERT_NE(db, nullptr);
    // Lengths grow from row to row, past the first buffer and past each widened one.
    auto statement =
        prepare(*db,
                "SELECT ?, NULL, REPEAT(?, n), IF(n = 1000, NULL, n) FROM (SELECT 1 AS n UNION ALL "
                "SELECT 1000 UNION ALL SELECT 300000 UNION ALL SELECT 5) AS lengths ORDER BY n");
    ASSERT_NE(statement, nullptr);
    auto rows = execute(*statement, {"text with 中文", "ab"});
    ASSERT_NE(rows, nullptr);
    const std::vector<Row> all = readAll(*rows);
    ASSERT_EQ(all.size(), 4u);
    const std::size_t lengths[] = {1, 5, 1000, 300000};
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(all[i].size(), 4u);
        EXPECT_EQ(all[i][0], std::optional<std::string>("text with 中文"));
        EXPECT_EQ(all[i][1], std::nullopt);
        std::string expected;
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            expected += "ab";
        }
        EXPECT_EQ(all[i][2], std::optional<std::string>(expected));
        if (lengths[i] == 1000) {
            EXPECT_EQ(all[i][3], std::nullopt);
        } else {
            EXPECT_EQ(all[i][3], std::optional<std::string>(std::to_string(lengths[i])));
        }
    }
    EXPECT_FALSE(rows->Next());  // stays at the end
    statement->Close();
    rows->Close();
    rows->Close();
    db->Close();
}

TEST(MysqlClient, EmptyStringIsNotNull) {
    auto db = openClient(dsn());
    auto statement = prepare(*db, "SELECT ?, ''");
    ASSERT_NE(statement, nullptr);
    auto rows = execute(*statement, {""});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(readAll(*rows), (std::vector<Row>{{"", ""}}));
}

TEST(MysqlClient, ArgumentsMustMatchTheParameters) {
    auto db = openClient(dsn());
    auto statement = prepare(*db, "SELECT ?, ?");
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(execute(*statement, {"one"}), nullptr);
    EXPECT_EQ(execute(*statement, {"one", "two", "three"}), nullptr);
    auto rows = execute(*statement, {"one", "two"});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(readAll(*rows), (std::vector<Row>{{"one", "two"}}));
}

TEST(MysqlClient, ServerRefusesTheStatement) {
    auto db = openClient(dsn());
    // The server's error number and its message.
    const std::string refused = prepareError(*db, "SELECT FROM nowhere ?");
    EXPECT_NE(refused.find("SQL syntax"), std::string::npos) << refused;
    EXPECT_TRUE(refused.ends_with(" (error 1064)")) << refused;
    // The connection serves on after a refused statement.
    auto statement = prepare(*db, "SELECT 1");
    ASSERT_NE(statement, nullptr);
    auto rows = execute(*statement, {});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(readAll(*rows), (std::vector<Row>{{"1"}}));
}

// A row beyond the 4 MiB packet limit is a read error: the rows before it are kept, and the
// broken connection is not replaced.
TEST(MysqlClient, RowBeyondTheLargestPacketEndsTheRows) {
    auto db = openClient(dsn());
    auto statement =
        prepare(*db,
                "SELECT LENGTH(REPEAT('x', n)), REPEAT('x', n) FROM (SELECT 1000 AS n UNION ALL "
                "SELECT 3000000 UNION ALL SELECT 5000000) AS lengths ORDER BY n");
    ASSERT_NE(statement, nullptr);
    auto rows = execute(*statement, {});
    ASSERT_NE(rows, nullptr);
    const std::vector<Row> all = readAll(*rows);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][0], std::optional<std::string>("3000000"));
    EXPECT_EQ(all[1][1]->size(), 3000000u);
    statement->Close();
    rows->Close();
    EXPECT_EQ(prepare(*db, "SELECT 1"), nullptr);
}

TEST(MysqlClient, ClosingInAnyOrder) {
    auto db = openClient(dsn());
    {
        // Closing the statement while its rows are open waits for them.
        auto statement = prepare(*db, "SELECT 1 UNION ALL SELECT 2");
        ASSERT_NE(statement, nullptr);
        auto rows = execute(*statement, {});
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(rows->Next());
        statement->Close();
        ASSERT_TRUE(rows->Next());
        EXPECT_EQ(rows->Current(), (Row{"2"}));
        EXPECT_FALSE(rows->Next());
    }
    {
        // Rows closed before their end free the connection for the next statement.
        auto statement = prepare(*db, "SELECT 1 UNION ALL SELECT 2");
        auto rows = execute(*statement, {});
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(rows->Next());
        rows->Close();
        EXPECT_FALSE(rows->Next());
        auto again = execute(*statement, {});
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(readAll(*again).size(), 2u);
    }
    {
        // The handle closed under open rows and statements: they fail, nothing breaks.
        auto statement = prepare(*db, "SELECT 1 UNION ALL SELECT 2");
        auto rows = execute(*statement, {});
        ASSERT_NE(rows, nullptr);
        db->Close();
        EXPECT_FALSE(rows->Next());
        EXPECT_EQ(execute(*statement, {}), nullptr);
        EXPECT_EQ(prepare(*db, "SELECT 1"), nullptr);
    }
}

TEST(MysqlClient, DataSourceNamesThatCannotConnect) {
    const std::string port = server().port;
    const std::string account = server().user + ":" + server().password;
    const std::string badPort = "connect: the port is not a number from 1 to 65535";
    const std::string tried = "connect to 127.0.0.1:" + port + ": ";
    const std::string noPlainName =
        "no character set of the list is a plain name (ASCII letters, digits and \"_\" only); "
        "a COLLATE clause belongs to the server's settings, not to Charset";
    const struct {
        std::string dsn;
        std::string error;  // why the client gave up: the cause the command shows
    } cases[] = {
        {account + "@udp(127.0.0.1:" + port + ")/?charset=utf8mb4",
         "connect: the network is not tcp"},
        {account + "@tcp(127.0.0.1:0)/?charset=utf8mb4", badPort},
        {account + "@tcp(127.0.0.1:65536)/?charset=utf8mb4", badPort},
        {account + "@tcp(127.0.0.1:+" + port + ")/?charset=utf8mb4", badPort},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=%zz",
         "connect: the charset parameter holds a \"%\" without two hexadecimal digits after "
         "it"},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=utf8mb4%00", tried + noPlainName},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=utf8mb4+COLLATE+utf8mb4_bin",
         tried + noPlainName},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=x,y",
         tried + "no character set of the list was accepted: Unknown character set: 'y' (error "
                 "1115)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsn);
        auto db = openClient(c.dsn);
        ASSERT_NE(db, nullptr);  // opening never connects
        EXPECT_EQ(prepareError(*db, "SELECT 1"), c.error);
        EXPECT_EQ(prepareError(*db, "SELECT 1"), c.error);  // and never tries again
    }
}

// What a failed connection says: the address tried, the error number and the words of the
// library or the server, never the password.
TEST(MysqlClient, ConnectionFailuresNameTheAddressAndTheErrorButNotThePassword) {
    const std::string closed = std::to_string(support::closedPort());
    const std::string wrongPassword = "Wrong-pw-4711";
    const struct {
        std::string dsn;
        std::string begin;  // how the error begins
        std::string holds;  // what else it holds: the error number and the server's words
    } cases[] = {
        {server().user + ":" + server().password + "@tcp(127.0.0.1:" + closed + ")/?charset=utf8",
         "connect to 127.0.0.1:" + closed + ": ", "(error 2002)"},
        {server().user + ":" + wrongPassword + "@tcp(127.0.0.1:" + server().port +
             ")/?charset=utf8",
         "connect to 127.0.0.1:" + server().port + ": Access denied for user '" + server().user,
         "(error 1045)"},
        {server().user + ":" + server().password + "@tcp(127.0.0.1:" + server().port +
             ")/cp_no_such_database?charset=utf8",
         "connect to 127.0.0.1:" + server().port + ": ", "cp_no_such_database' (error 1049)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        auto db = openClient(c.dsn);
        ASSERT_NE(db, nullptr);
        const std::string error = prepareError(*db, "SELECT 1");
        EXPECT_TRUE(error.starts_with(c.begin)) << error;
        EXPECT_NE(error.find(c.holds), std::string::npos) << error;
        EXPECT_EQ(error.find(server().password), std::string::npos) << error;
        EXPECT_EQ(error.find(wrongPassword), std::string::npos) << error;
    }
}

// A query that takes longer than the read limit in all is read whole as long as each row
// comes within it; a single wait beyond it ends the rows. Rows of 20 000 bytes leave the
// server's 16 KiB network buffer one by one, each after its SLEEP.
TEST(MysqlClient, ReadLimitBoundsEachWaitNotTheQuery) {
    using std::chrono::seconds;
    const sqldb::ServerWaits waits{seconds(5), seconds(1), seconds(1)};
    const auto started = std::chrono::steady_clock::now();
    {
        auto db = support::openMysqlHandle(endpointOf(dsn()), waits);
        auto statement = prepare(*db,
                                 "SELECT SLEEP(0.4), REPEAT('x', 20000) FROM (SELECT 1 UNION ALL "
                                 "SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT "
                                 "5 UNION ALL SELECT 6) AS six");
        ASSERT_NE(statement, nullptr);
        auto rows = execute(*statement, {});
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(readAll(*rows).size(), 6u);
        EXPECT_FALSE(rows->Failure());
    }
    EXPECT_GT(std::chrono::steady_clock::now() - started, 2 * waits.read);

    auto db = support::openMysqlHandle(endpointOf(dsn()), waits);
    auto statement = prepare(*db, "SELECT SLEEP(3), REPEAT('x', 20000)");
    ASSERT_NE(statement, nullptr);
    const auto waited = std::chrono::steady_clock::now();
    auto rows = execute(*statement, {});
    if (rows != nullptr) {
        EXPECT_TRUE(readAll(*rows).empty());
        EXPECT_TRUE(rows->Failure()) << "the rows ended at their end";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - waited, seconds(3));
}

TEST(MysqlClient, HostLocalhostStillUsesTcp) {
    // Connector/C would take "localhost" to mean its Unix socket; the server names a TCP
    // client by its address and port.
    auto db = openClient(server().user + ":" + server().password +
                         "@tcp(localhost:" + server().port + ")/?charset=utf8mb4");
    auto statement =
        prepare(*db,
                "SELECT HOST LIKE '127.0.0.1:%' FROM information_schema.PROCESSLIST WHERE ID = "
                "CONNECTION_ID()");
    ASSERT_NE(statement, nullptr);
    auto rows = execute(*statement, {});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(readAll(*rows), (std::vector<Row>{{"1"}}));
}

}  // namespace
