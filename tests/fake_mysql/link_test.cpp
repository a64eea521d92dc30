// readCatalogue() over the real client against the scripted server: the whole conversation
// of a run on one connection. (A connection dropped in the rows: the client's side in Rows,
// the catalogue's in ReadCatalogueTest, the whole run through a cutting proxy in ServerDrop.)
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/own_grants.hpp"
#include "fake_mysql/harness.hpp"
#include "messages/messages.hpp"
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
// executed and closed; then the tables the grants do not cover are checked in one
// statement, then quit.
TEST(LinkOverFakeServer, ReadsEveryNameOnOneConnection) {
    support::CatalogueRead read;
    const Record record = ReadOver(FiveColumnScript({}, true), "a,b", read);

    EXPECT_EQ(read.reported, "");
    ASSERT_EQ(read.catalogue.size(), 2U);
    EXPECT_EQ(read.catalogue.unpacked(0).columns.size(), 2U);
    EXPECT_EQ(read.catalogue.unpacked(1).columns.size(), 1U);
    EXPECT_EQ(record.connections, 1U);
    EXPECT_EQ(record.queries, (std::vector<std::string>{"SET NAMES utf8"}));
    ASSERT_EQ(record.prepares.size(), 4U);
    EXPECT_EQ(record.prepares[0], create_project::kOwnGrantsQuery);
    EXPECT_EQ(record.prepares[3],
              "SELECT 1 FROM (SELECT * FROM `d`.`a` LIMIT 0) AS d0 UNION ALL "
              "SELECT 1 FROM (SELECT * FROM `d`.`b` LIMIT 0) AS d1");
    EXPECT_EQ(record.executions.size(), 3U);
    EXPECT_EQ(record.closedStatements.size(), 4U);
    EXPECT_TRUE(record.quit);
}

// A global SELECT covers every table where nothing can narrow it: on MariaDB, and on MySQL
// when partial revokes are off or unknown to the server (before 8.0.16). With them on, or
// when the server will not say, every table is checked.
TEST(LinkOverFakeServer, GlobalSelectCoversEveryTableUnlessPartialRevokesMayNarrowIt) {
    const std::string revokes(create_project::kPartialRevokesQuery);
    struct Case {
        const char* title;
        std::vector<std::string> prepares;          // after the column queries
        std::optional<std::string> partialRevokes;  // the variable's value
        std::optional<std::uint16_t> refusal;       // the question refused with this number
        bool mariadb;
    };
    const std::vector<std::string> checks{
        "SELECT 1 FROM (SELECT * FROM `d`.`a` LIMIT 0) AS d0 UNION ALL "
        "SELECT 1 FROM (SELECT * FROM `d`.`b` LIMIT 0) AS d1"};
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

// What the server answers to the check decides the table's fate: a refusal for privileges
// means it is read only in part; one about the table itself (a view's definer gone, a view
// over what the account may not read, a damaged table, one dropped meanwhile) leaves its
// model as the columns give it; any other refusal ends the step.
TEST(LinkOverFakeServer, EachRefusalOfTheCheckIsToldByItsKind) {
    enum class Fate : std::uint8_t { kPartlyReadable, kUnjudged, kStepFails };
    struct Case {
        std::uint16_t refusal;
        Fate fate;
    };
    const Case cases[] = {
        {1142, Fate::kPartlyReadable}, {1143, Fate::kPartlyReadable}, {1045, Fate::kUnjudged},
        {1449, Fate::kUnjudged},       {1356, Fate::kUnjudged},       {126, Fate::kUnjudged},
        {130, Fate::kUnjudged},        {145, Fate::kUnjudged},        {1194, Fate::kUnjudged},
        {1195, Fate::kUnjudged},       {1146, Fate::kUnjudged},       {1064, Fate::kStepFails},
        {1044, Fate::kStepFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        Script script = FiveColumnScript({}, true);
        script.refusedStatements["SELECT * FROM `d`.`a` LIMIT 0"] = c.refusal;
        support::CatalogueRead read;
        const Record record = ReadOver(script, "a,b", read);
        EXPECT_EQ(read.partlyReadable, c.fate == Fate::kPartlyReadable
                                           ? std::vector<std::string>{"a"}
                                           : std::vector<std::string>{});
        EXPECT_EQ(read.unjudged, c.fate == Fate::kUnjudged ? std::vector<std::string>{"a"}
                                                           : std::vector<std::string>{});
        EXPECT_EQ(read.failed, c.fate == Fate::kStepFails);
        EXPECT_EQ(read.reported, c.fate == Fate::kStepFails
                                     ? std::string(messages::kTableInfoNotRead)
                                     : std::string());
        const std::size_t tables = c.fate == Fate::kUnjudged         ? 2U
                                   : c.fate == Fate::kPartlyReadable ? 1U
                                                                     : 0U;
        EXPECT_EQ(read.catalogue.size(), tables);
        EXPECT_TRUE(record.faults.empty()) << testing::PrintToString(record.faults);
    }
}

}  // namespace
}  // namespace fake_mysql
