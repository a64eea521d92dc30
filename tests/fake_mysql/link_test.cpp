// readCatalogue() over the real client against the scripted server: the whole conversation
// of a run on one connection. (A connection dropped in the rows: the client's side in Rows,
// the catalogue's in ReadCatalogueTest, the whole run through a cutting proxy in ServerDrop.)
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/own_grants.hpp"
#include "fake_mysql/harness.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/catalogue_read.hpp"
#include "support/checkout.hpp"

namespace fake_mysql {
namespace {

// A script whose rows carry the column query's five columns; the account's own grants
// answer with the rows given, then the server's row (MariaDB or not, UTF-8, no database).
Script FiveColumnScript(std::vector<Row> grants, bool mariadb) {
    Script script;
    script.columns = {"column_name", "data_type", "column_comment", "schema", "table"};
    grants.push_back({"server", mariadb ? "1" : "0", "utf8mb4", std::nullopt, std::nullopt});
    script.statementRows[std::string(create_project::kOwnGrantsQuery)] = std::move(grants);
    script.tables["a"] = {{"id", "int", "key", "d", "a"}, {"name", "varchar", "", "d", "a"}};
    script.tables["b"] = {{"x", "int", "", "d", "b"}};
    return script;
}

Record ReadOver(const Script& script, const std::string& tables, support::CatalogueRead& read) {
    Server server(script);
    const e2e::Checkout checkout;
    WriteSettingsFor(checkout, server, script);
    sqldb::MysqlClient client;
    read = support::readCatalogueOf(checkout, client, tables);
    EXPECT_TRUE(server.WaitEnded());
    return server.Snapshot();
}

// The names go through on one connection after the account's own grants, each prepared,
// executed and closed; then each table the grants do not cover is checked, then quit.
TEST(LinkOverFakeServer, ReadsEveryNameOnOneConnection) {
    support::CatalogueRead read;
    const Record record = ReadOver(FiveColumnScript({}, true), "a,b", read);

    EXPECT_EQ(read.reported, "");
    ASSERT_EQ(read.catalogue.size(), 2U);
    EXPECT_EQ(read.catalogue.unpacked(0).columns.size(), 2U);
    EXPECT_EQ(read.catalogue.unpacked(1).columns.size(), 1U);
    EXPECT_EQ(record.connections, 1U);
    EXPECT_EQ(record.queries, (std::vector<std::string>{"SET NAMES utf8"}));
    ASSERT_EQ(record.prepares.size(), 5U);
    EXPECT_EQ(record.prepares[0], create_project::kOwnGrantsQuery);
    EXPECT_EQ(record.prepares[3], "SELECT * FROM `d`.`a` LIMIT 0");
    EXPECT_EQ(record.prepares[4], "SELECT * FROM `d`.`b` LIMIT 0");
    EXPECT_EQ(record.executions.size(), 3U);
    EXPECT_EQ(record.closedStatements.size(), 5U);
    EXPECT_TRUE(record.quit);
}

// A global SELECT covers every table where nothing can narrow it: on MariaDB, and on MySQL
// when partial revokes are off or unknown to the server (before 8.0.16). With them on, or
// when the server will not say, each table is checked.
TEST(LinkOverFakeServer, GlobalSelectCoversEveryTableUnlessPartialRevokesMayNarrowIt) {
    const std::string revokes(create_project::kPartialRevokesQuery);
    struct Case {
        const char* title;
        std::vector<std::string> prepares;          // after the column queries
        std::optional<std::string> partialRevokes;  // the variable's value
        std::optional<std::uint16_t> refusal;       // the question refused with this number
        bool mariadb;
    };
    const std::vector<std::string> checks{"SELECT * FROM `d`.`a` LIMIT 0",
                                          "SELECT * FROM `d`.`b` LIMIT 0"};
    const Case cases[] = {
        {"MariaDB", {}, std::nullopt, std::nullopt, true},
        {"MySQL, partial revokes off", {}, "0", std::nullopt, false},
        {"MySQL, partial revokes on", checks, "1", std::nullopt, false},
        {"MySQL without partial revokes", {}, std::nullopt, 1193, false},
        {"MySQL refusing the question", checks, std::nullopt, 1142, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Script script = FiveColumnScript(
            {{"global", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}, c.mariadb);
        if (c.partialRevokes) {
            script.statementRows[revokes] = {
                {*c.partialRevokes, std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
        }
        if (c.refusal) {
            script.refusedStatements[revokes] = *c.refusal;
        }
        support::CatalogueRead read;
        const Record record = ReadOver(script, "a,b", read);
        EXPECT_EQ(read.reported, "");
        EXPECT_EQ(read.catalogue.size(), 2U);
        std::vector<std::string> expected{std::string(create_project::kOwnGrantsQuery)};
        if (!c.mariadb) {
            expected.push_back(revokes);  // asked whether the server would take it
            if (!c.refusal) {
                expected.push_back(revokes);  // and then asked
            }
        }
        const std::string columnQuery(create_project::kColumnQueryAnyDatabase);
        expected.insert(expected.end(), {columnQuery, columnQuery});
        expected.insert(expected.end(), c.prepares.begin(), c.prepares.end());
        EXPECT_EQ(record.prepares, expected);
        EXPECT_TRUE(record.faults.empty()) << testing::PrintToString(record.faults);
    }
}

}  // namespace
}  // namespace fake_mysql
