// readCatalogue against a scripted client: what reaches the access layer, every failure
// line, NULLs, empty and repeated names, and a read error in the middle of the rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "sqldb/db.hpp"
#include "create_project/dsn.hpp"
#include "support/case_name.hpp"
#include "support/catalogue_read.hpp"
#include "support/messages.hpp"
#include "support/printers.hpp"
#include "support/scripted_client.hpp"
#include "support/settings_json.hpp"

namespace {

using namespace create_project;

namespace fs = std::filesystem;
using sqldb::Row;
using support::kConnectionFailed;
using support::kDatabaseConnectionFailed;
using support::kTableInfoNotRead;

constexpr const char* anyDatabaseQuery =
    "prepare SELECT c.column_name, c.data_type, c.column_comment FROM information_schema.COLUMNS "
    "AS c JOIN (SELECT CAST(TABLE_SCHEMA AS BINARY) AS schema_name FROM "
    "information_schema.COLUMNS WHERE TABLE_NAME = ? ORDER BY CAST(TABLE_SCHEMA AS BINARY) IN "
    "('information_schema', 'mysql', 'performance_schema', 'sys'), CAST(TABLE_SCHEMA AS BINARY) "
    "LIMIT 1) AS picked ON CAST(c.TABLE_SCHEMA AS BINARY) = picked.schema_name WHERE "
    "c.TABLE_NAME = ? ORDER BY c.ORDINAL_POSITION ";
constexpr const char* oneDatabaseQuery =
    "prepare SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS "
    "WHERE TABLE_NAME = ? AND TABLE_SCHEMA = DATABASE() ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

// The endpoints these names read as: what the client must receive for them.
std::vector<std::optional<sqldb::Endpoint>> endpointsOf(std::initializer_list<const char*> dsns) {
    std::vector<std::optional<sqldb::Endpoint>> endpoints;
    for (const char* dsn : dsns) {
        const tool::Expected<sqldb::Endpoint> endpoint = endpointOf(dsn);
        endpoints.push_back(endpoint ? std::optional(*endpoint) : std::nullopt);
    }
    return endpoints;
}

// The catalogue step's fixture with the scripted client.
class ReadCatalogueTest : public support::CatalogueStepTest {
  protected:
    void SetUp() override {
        writeSettings(
            support::SettingsJson().user("app").password("pw").host("db:3307").charset("utf8mb4"));
    }

    // The database step through the scripted client.
    Catalogue run(const std::string& table) {
        support::ScriptedClient client(script_);
        return readWith(client, table);
    }

    std::shared_ptr<support::Script> script_ = std::make_shared<support::Script>();
};

const Row idRow{"id", "int", "主键"};
const Row nameRow{"name", "varchar", "名称\n第二行"};

// Every name is asked for in turn; a name without columns has no table in the catalogue
// and is told once among the unmatched names, however often it was given.
TEST_F(ReadCatalogueTest, ReadsEveryNameInOrderWithRepeatedAndEmptyNames) {
    script_->rowsByName["user"] = {idRow, nameRow};
    script_->rowsByName[" shop"] = {idRow};
    const char* const names[] = {"user", "", " shop", "nosuch", "user", "nosuch", ""};
    const Catalogue catalogue = run("user,, shop,nosuch,user,nosuch,");

    const std::vector<Column> user{{"id", "int", "主键"}, {"name", "varchar", "名称\n第二行"}};
    EXPECT_EQ(catalogue, (Catalogue{{"user", user}, {" shop", {user[0]}}, {"user", user}}));
    EXPECT_EQ(unmatched_, (std::vector<std::string>{"", "nosuch"}));
    EXPECT_EQ(reported_, "");
    EXPECT_FALSE(failed_);

    ASSERT_EQ(script_->endpoints, endpointsOf({"app:pw@tcp(db:3307)/?charset=utf8mb4"}));
    std::vector<std::string> expected{"connect"};
    for (const char* name : names) {
        // The name for each "?" of the query.
        const std::string argument = std::string("[") + name + "]";
        expected.insert(expected.end(), {anyDatabaseQuery, "execute " + argument + " " + argument,
                                         "close statement", "close rows"});
    }
    expected.push_back("close handle");
    EXPECT_EQ(script_->log, expected);
}

TEST_F(ReadCatalogueTest, DatabaseInTheSettingsNarrowsTheQuery) {
    writeSettings(
        support::SettingsJson().user("app").host("db").dbName("shop").charset("utf8mb4,utf8"));
    script_->rowsByName["user"] = {idRow};
    const Catalogue catalogue = run("user");

    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.unpacked(0).columns, (std::vector<Column>{{"id", "int", "主键"}}));
    EXPECT_EQ(script_->endpoints, endpointsOf({"app:@tcp(db)/shop?charset=utf8mb4,utf8"}));
    EXPECT_EQ(script_->log,
              (std::vector<std::string>{"connect", oneDatabaseQuery, "execute [user]",
                                        "close statement", "close rows", "close handle"}));
}

// A NULL leaves only its own field empty; a row shorter than three columns leaves the
// missing fields empty.
TEST_F(ReadCatalogueTest, NullValuesEmptyOnlyTheirField) {
    script_->rowsByName["t"] = {
        {std::nullopt, "int", "c"},
        {"a", std::nullopt, "c"},
        {"a", "int", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"short"},
    };
    const Catalogue catalogue = run("t");
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(
        catalogue.unpacked(0).columns,
        (std::vector<Column>{
            {"", "int", "c"}, {"a", "", "c"}, {"a", "int", ""}, {"", "", ""}, {"short", "", ""}}));
    EXPECT_EQ(reported_, "");
}

// A read error goes on to the next name, but a catalogue with a table cut short is not
// handed on: its model would silently lack columns.
TEST_F(ReadCatalogueTest, ReadErrorGoesOnThenReportsTheLoss) {
    script_->rowsByName["a"] = {idRow, nameRow, idRow};
    script_->rowsByName["b"] = {nameRow};
    script_->readErrorAfter["a"] = 2;
    const Catalogue catalogue = run("a,b");
    EXPECT_EQ(script_->executes, 2);
    EXPECT_EQ(catalogue, Catalogue{});
    EXPECT_EQ(reported_, kConnectionFailed);
    EXPECT_EQ(cause_, "table \"a\": its rows were cut short after 2 rows: scripted read error");
    EXPECT_TRUE(failed_);
}

struct FailureCase {
    const char* name;
    bool connectFails;
    int failPrepareAt;
    int failExecuteAt;
    const std::string* line;
    std::size_t preparesSeen;
    const char* cause;  // the access layer's words, and where they came from
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

class ReadCatalogueFailureTest : public ReadCatalogueTest,
                                 public testing::WithParamInterface<FailureCase> {};

// Every failure prints its one line with its cause, marks the run failed, drops the lists
// already read and ends the conversation.
TEST_P(ReadCatalogueFailureTest, PrintsItsLineAndReturnsNothing) {
    const FailureCase& c = GetParam();
    script_->rowsByName["a"] = {idRow};
    script_->connectFails = c.connectFails;
    script_->failPrepareAt = c.failPrepareAt;
    script_->failExecuteAt = c.failExecuteAt;
    const Catalogue catalogue = run("a,a,a");
    EXPECT_TRUE(catalogue.empty());
    EXPECT_EQ(reported_, *c.line);
    EXPECT_EQ(cause_, c.cause);
    EXPECT_TRUE(failed_);
    EXPECT_EQ(static_cast<std::size_t>(script_->prepares), c.preparesSeen);
    ASSERT_FALSE(script_->log.empty());
    EXPECT_EQ(script_->log.back(), "close handle");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReadCatalogueFailureTest,
    testing::Values(FailureCase{"Connect", true, -1, -1, &kTableInfoNotRead, 0,
                                "scripted connect failure"},
                    FailureCase{"FirstPrepare", false, 0, -1, &kTableInfoNotRead, 1,
                                "table \"a\": the column query could not be prepared: "
                                "scripted prepare failure"},
                    FailureCase{"SecondPrepare", false, 1, -1, &kTableInfoNotRead, 2,
                                "table \"a\": the column query could not be prepared: "
                                "scripted prepare failure"},
                    FailureCase{"FirstExecute", false, -1, 0, &kConnectionFailed, 1,
                                "table \"a\": the column query could not be run: "
                                "scripted execute failure"},
                    FailureCase{"SecondExecute", false, -1, 1, &kConnectionFailed, 2,
                                "table \"a\": the column query could not be run: "
                                "scripted execute failure"}),
    support::CaseName());

TEST_F(ReadCatalogueTest, DriverThatGivesNoHandle) {
    script_->openFails = true;
    EXPECT_TRUE(run("a").empty());
    EXPECT_EQ(reported_, kDatabaseConnectionFailed);
    EXPECT_EQ(cause_, "scripted open failure");
    EXPECT_EQ(script_->endpoints.size(), 1u);
}

// What the settings file gives the driver, through the JSON reader and the name's pieces.
TEST_F(ReadCatalogueTest, SettingsFileBecomesTheDataSourceName) {
    struct Case {
        const char* settings;
        const char* dsn;
    };
    const Case cases[] = {
        {R"({"username":"u","password":"p","host":"h:1","dbname":"d","charset":"c"})",
         "u:p@tcp(h:1)/d?charset=c"},
        {R"({"UserName":"u","Host":"h",})", ":@tcp()/?charset="},
        {R"({"Host":"first","Host":2})", ":@tcp(first)/?charset="},
        {R"({"Host":"first","HOST":"second"})", ":@tcp(second)/?charset="},
        {"", ":@tcp()/?charset="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        script_->endpoints.clear();
        run("a");
        EXPECT_EQ(script_->endpoints, endpointsOf({c.dsn}));
        EXPECT_EQ(reported_, "");
    }
}

TEST_F(ReadCatalogueTest, MissingSettingsFileIsCreatedEmpty) {
    fs::remove(settingsPath());
    run("a");
    EXPECT_EQ(script_->endpoints, endpointsOf({":@tcp()/?charset="}));
    ASSERT_TRUE(fs::exists(settingsPath()));
    EXPECT_EQ(fs::file_size(settingsPath()), 0u);
}

// The packed lists give back every byte of every field, whatever its length or content.
TEST(CatalogueTest, KeepsEveryFieldWhole) {
    const std::vector<Column> odd{
        {"", "", ""},
        {std::string(127, 'a'), std::string(128, 'b'), std::string(16384, 'c')},
        {std::string("nul\0inside", 10), "varchar", "\xFF\x80 not UTF-8"},
        {"id", "bigint", "编号\n第二行"},
    };
    const std::string longName(300, 'n');
    const Catalogue catalogue{{"a", odd}, {"", {}}, {longName, {odd[3]}}};
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue.unpacked(0), (Table{"a", odd}));
    EXPECT_EQ(catalogue.unpacked(1).columns, std::vector<Column>{});
    EXPECT_EQ(catalogue.unpacked(2).columns, std::vector<Column>{odd[3]});
    EXPECT_EQ(catalogue.unpacked(1).name, "");
    EXPECT_EQ(catalogue.unpacked(2).name, longName);
    EXPECT_NE(catalogue, (Catalogue{{"a", odd}, {"", {odd[3]}}, {longName, {}}}));
}

// Names and types that repeat are kept once: past the bound of shared texts, and for a
// name too long to share, every column still reads back as it was added, and a copy of
// the catalogue reads the same when the original is gone.
TEST(CatalogueTest, RepeatedNamesAndTypesReadBackPastTheSharingBound) {
    Catalogue catalogue;
    std::vector<Table> expected;
    for (int t = 0; t < 3; ++t) {
        Table table{"t" + std::to_string(t), {}};
        for (int c = 0; c < 3000; ++c) {
            // 9000 distinct names, far more than are shared; "id" and the types repeat.
            table.columns.push_back({c == 0 ? "id" : "c" + std::to_string(t * 3000 + c),
                                     c % 2 == 0 ? "int" : "varchar", ""});
        }
        table.columns.push_back({std::string(65, 'x'), std::string(65, 'y'), "long ones"});
        table.columns.push_back({"id", "int", "again, after the bound"});
        catalogue.push_back(table);
        expected.push_back(std::move(table));
    }
    std::optional<Catalogue> original(catalogue);
    const Catalogue copy = *original;
    original.reset();
    ASSERT_EQ(copy.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(copy.unpacked(i) == expected[i]) << "table " << i;
    }
    EXPECT_EQ(copy, catalogue);
}

}  // namespace
