// The MySQL client itself against the fixture's MariaDB, with statements of the tests'
// own: values of any length, NULLs, several parameters, the packet limit, and the order in
// which statements, result sets and the handle may be closed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/create_project/db.hpp"
#include "console/create_project/dsn.hpp"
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

// A handle of the client for the data source this name reads as.
std::unique_ptr<sqldb::Handle> openClient(const std::string& dsn) {
    return support::openMysqlHandle(parseDsn(dsn));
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
    EXPECT_NE(prepareError(*db, "SELECT FROM nowhere ?").find("SQL syntax"), std::string::npos);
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
    const std::string at = "connect to 127.0.0.1:";
    const std::string badPort = ": the port is not a number from 1 to 65535, so nothing was sent";
    const struct {
        std::string dsn;
        std::string error;  // why the client gave up, the cause the command shows
    } cases[] = {
        {account + "@udp(127.0.0.1:" + port + ")/?charset=utf8mb4",
         at + port + ": the network is not tcp, so nothing was sent"},
        {account + "@tcp(127.0.0.1:0)/?charset=utf8mb4", at + "0" + badPort},
        {account + "@tcp(127.0.0.1:65536)/?charset=utf8mb4", at + "65536" + badPort},
        {account + "@tcp(127.0.0.1:+" + port + ")/?charset=utf8mb4", at + "+" + port + badPort},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=%zz",
         "connect: the data source name is not of the form user:password@tcp(host)/database"},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=utf8mb4%00",
         at + port + ": no entry of Charset was accepted by SET NAMES: \"" +
             std::string("utf8mb4\0", 8) + "\": not sent, as it is no plain character set name"},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=nosuchcs,,a%20b",
         at + port +
             ": no entry of Charset was accepted by SET NAMES: \"nosuchcs\": Unknown character "
             "set: 'nosuchcs' (error 1115); \"\": not sent, as it is no plain character set "
             "name; \"a b\": not sent, as it is no plain character set name"},
        {account + "@tcp(127.0.0.1:" + port + ")/?charset=a,b,c,d,e,f",
         at + port +
             ": no entry of Charset was accepted by SET NAMES: \"a\": Unknown character set: 'a' "
             "(error 1115); \"b\": Unknown character set: 'b' (error 1115); \"c\": Unknown "
             "character set: 'c' (error 1115); \"d\": Unknown character set: 'd' (error 1115); "
             "and 2 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsn);
        auto db = openClient(c.dsn);
        ASSERT_NE(db, nullptr);  // opening never connects
        EXPECT_EQ(prepareError(*db, "SELECT 1"), c.error);
        EXPECT_EQ(prepareError(*db, "SELECT 1"), c.error);  // and never tries again
    }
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
