// readCatalogue against a scripted client: what reaches the access layer, every failure
// line, NULLs, empty and repeated names, and a read error in the middle of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/dsn.hpp"
#include "create_project/own_grants.hpp"
#include "sqldb/db.hpp"
#include "support/case_name.hpp"
#include "support/catalogue_read.hpp"
#include "support/command_printers.hpp"
#include "support/messages.hpp"
#include "support/scripted_client.hpp"
#include "support/settings_json.hpp"

namespace {

using namespace create_project;

namespace fs = std::filesystem;
using sqldb::Row;
using support::kConnectionFailed;
using support::kDatabaseConnectionFailed;
using support::kTableInfoNotRead;

constexpr const char* kAnyDatabaseQuery =
    "prepare SELECT c.column_name, c.data_type, c.column_comment, CAST(c.TABLE_SCHEMA AS "
    "BINARY), CAST(c.TABLE_NAME AS BINARY) FROM information_schema.COLUMNS "
    "AS c JOIN (SELECT CAST(TABLE_SCHEMA AS BINARY) AS schema_name FROM "
    "information_schema.COLUMNS WHERE TABLE_NAME = ? ORDER BY CAST(TABLE_SCHEMA AS BINARY) IN "
    "('information_schema', 'mysql', 'performance_schema', 'sys'), CAST(TABLE_SCHEMA AS BINARY) "
    "LIMIT 1) AS picked ON CAST(c.TABLE_SCHEMA AS BINARY) = picked.schema_name WHERE "
    "c.TABLE_NAME = ? ORDER BY c.ORDINAL_POSITION ";
constexpr const char* kOneDatabaseQuery =
    "prepare SELECT column_name, data_type, column_comment, CAST(TABLE_SCHEMA AS BINARY), "
    "CAST(TABLE_NAME AS BINARY) FROM information_schema.COLUMNS WHERE TABLE_NAME = ? AND "
    "TABLE_SCHEMA = DATABASE() ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

// The query of the account's own grants, once per run before the names, as the log shows
// it: unless a test scripts its answer, they cover no table, and the connection is UTF-8.
const std::vector<std::string> ownGrants{"prepare" + std::string(kOwnGrantsQuery), "execute",
                                         "close statement", "close rows"};

// The log of a run: connect, the own grants, then the entries given.
std::vector<std::string> logOf(std::initializer_list<std::string> entries) {
    std::vector<std::string> log{"connect"};
    log.insert(log.end(), ownGrants.begin(), ownGrants.end());
    log.insert(log.end(), entries);
    return log;
}

// The endpoints these names read as: what the client must receive for them.
std::vector<sqldb::Endpoint> endpointsOf(std::initializer_list<const char*> dsns) {
    std::vector<sqldb::Endpoint> endpoints;
    for (const char* dsn : dsns) {
        const tool::Expected<sqldb::Endpoint> endpoint = endpointOf(dsn);
        if (!endpoint) {
            ADD_FAILURE() << dsn << ": " << endpoint.error().text;
            continue;
        }
        endpoints.push_back(*endpoint);
    }
    return endpoints;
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

// The catalogue step's fixture with the scripted client; the failure tests take a case.
class Catalogue : public support::CatalogueStepTest,
                  public testing::WithParamInterface<FailureCase> {
  protected:
    void SetUp() override {
        writeSettings(
            support::SettingsJson().user("app").password("pw").host("db:3307").charset("utf8mb4"));
    }

    // The database step through the scripted client.
    create_project::Catalogue run(const std::string& table) {
        support::ScriptedClient client(script_);
        return readWith(client, table);
    }

    std::shared_ptr<support::Script> script_ = std::make_shared<support::Script>();
};

const Row idRow{"id", "int", "主键"};
const Row nameRow{"name", "varchar", "名称\n第二行"};

// Every name is asked for in turn, and a table found is checked for columns the account may
// not read, in the database its columns came from when the query names it; a name without
// columns has no table in the catalogue and is told once among the unmatched names, however
// often it was given.
TEST_F(Catalogue, ReadsEveryNameInOrderWithRepeatedAndEmptyNames) {
    script_->rowsByName["user"] = {{"id", "int", "主键", "shop", "user"},
                                   {"name", "varchar", "名称\n第二行", "shop", "user"}};
    script_->rowsByName[" shop"] = {{"id", "int", "主键", "shop", " shop"}};
    const char* const names[] = {"user", "", " shop", "nosuch", "user", "nosuch", ""};
    const create_project::Catalogue catalogue = run("user,, shop,nosuch,user,nosuch,");

    const std::vector<Column> user{{"id", "int", "主键"}, {"name", "varchar", "名称\n第二行"}};
    EXPECT_EQ(catalogue,
              (create_project::Catalogue{{"user", user}, {" shop", {user[0]}}, {"user", user}}));
    EXPECT_EQ(unmatched_, (std::vector<std::string>{"", "nosuch"}));
    EXPECT_EQ(reported_, "");
    EXPECT_FALSE(failed_);

    ASSERT_EQ(script_->endpoints, endpointsOf({"app:pw@tcp(db:3307)/?charset=utf8mb4"}));
    std::vector<std::string> expected = logOf({});
    for (const char* name : names) {
        // The name for each "?" of the query.
        const std::string argument = std::string("[") + name + "]";
        expected.insert(expected.end(), {kAnyDatabaseQuery, "execute " + argument + " " + argument,
                                         "close statement", "close rows"});
    }
    // Once every name is read, each table once, however often it was given, in one batch.
    expected.push_back(
        "permits SELECT 1 FROM (SELECT * FROM `shop`.`user` LIMIT 0) AS d0 UNION ALL "
        "SELECT 1 FROM (SELECT * FROM `shop`.` shop` LIMIT 0) AS d1");
    // A name matched no table: the names the database holds are read once, for the
    // suggestions.
    expected.insert(expected.end(), {"prepare" + std::string(kTableNamesAnyDatabase), "execute",
                                     "close statement", "close rows", "close handle"});
    EXPECT_EQ(script_->log, expected);
}

// The names held are read only for a name that matched no table; a statement that fails or
// rows cut short give no names and change nothing else: no line, the tables read kept.
TEST_F(Catalogue, TableNamesAreReadForUnmatchedNamesAloneAndTheirFailureChangesNothing) {
    script_->rowsByName["user"] = {{"id", "int", "", "shop"}};
    run("user");
    EXPECT_FALSE(failed_);
    EXPECT_TRUE(std::find(script_->log.begin(), script_->log.end(),
                          "prepare" + std::string(kTableNamesAnyDatabase)) == script_->log.end());

    // The names statement is answered by its text.
    struct {
        const char* name;
        int failPrepareAt;  // the own grants, the column query of each name, then the names
        int failExecuteAt;
        std::vector<std::string> names;
    } const cases[] = {
        {"read", -1, -1, {"user", "users"}},
        {"its prepare fails", 3, -1, {}},
        {"its execute fails", -1, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script_ = std::make_shared<support::Script>();
        script_->rowsByName["user"] = {{"id", "int", "", "shop"}};
        script_->rowsByStatement[std::string(kTableNamesAnyDatabase)] = {{"user"}, {"users"}};
        script_->failPrepareAt = c.failPrepareAt;
        script_->failExecuteAt = c.failExecuteAt;
        const create_project::Catalogue catalogue = run("usr,user");
        EXPECT_FALSE(failed_);
        EXPECT_EQ(reported_, "");
        EXPECT_EQ(unmatched_, std::vector<std::string>{"usr"});
        EXPECT_EQ(catalogue.size(), 1U);
        EXPECT_EQ(tableNames_, c.names);
    }
}

TEST_F(Catalogue, DatabaseInTheSettingsNarrowsTheQuery) {
    writeSettings(
        support::SettingsJson().user("app").host("db").dbName("shop").charset("utf8mb4,utf8"));
    script_->rowsByName["user"] = {{"id", "int", "主键", "shop", "user"}};
    const create_project::Catalogue catalogue = run("user");

    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.unpacked(0).columns, (std::vector<Column>{{"id", "int", "主键"}}));
    EXPECT_EQ(script_->endpoints, endpointsOf({"app:@tcp(db)/shop?charset=utf8mb4,utf8"}));
    EXPECT_EQ(script_->log,
              logOf({kOneDatabaseQuery, "execute [user]", "close statement", "close rows",
                     "permits SELECT * FROM `shop`.`user` LIMIT 0", "close handle"}));
}

// Own grants that cover a table leave its check out: a global SELECT (MariaDB), an exact
// database grant on the connection's database, a table-level SELECT on the table.
TEST_F(Catalogue, OwnGrantsThatCoverATableLeaveItsCheckOut) {
    struct Case {
        const char* title;
        std::vector<Row> grants;
        std::string database;  // DATABASE(), as the server's row gives it
        std::vector<std::string> checked;
    };
    const std::vector<std::string> both{
        "SELECT 1 FROM (SELECT * FROM `d`.`a` LIMIT 0) AS d0 UNION ALL "
        "SELECT 1 FROM (SELECT * FROM `d`.`b` LIMIT 0) AS d1"};
    const Case cases[] = {
        {"none", {}, "d", both},
        {"global", {{"global"}}, "", {}},
        {"the database, exact", {{"database", "d"}}, "d", {}},
        {"the database with an escaped \"_\"", {{"database", "d\\_x"}}, "d_x", {}},
        {"a pattern", {{"database", "_"}}, "d", both},
        {"another database", {{"database", "e"}}, "d", both},
        {"no database for the connection", {{"database", "d"}}, "", both},
        {"one table", {{"table", "d", "b"}}, "d", {"SELECT * FROM `d`.`a` LIMIT 0"}},
        {"the table in another database", {{"table", "e", "b"}}, "d", both},
        {"the table in another letter case", {{"table", "d", "B"}}, "d", both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Row> rows = c.grants;
        rows.push_back({"server", "1", "utf8mb4", c.database});
        script_->rowsWithoutArguments = rows;
        script_->rowsByName["a"] = {{"id", "int", "", "d", "a"}};
        script_->rowsByName["b"] = {{"id", "int", "", "d", "b"}};
        script_->log.clear();
        EXPECT_EQ(run("a,b").size(), 2u);
        std::vector<std::string> checked;
        for (const std::string& entry : script_->log) {
            if (entry.starts_with("permits ")) {
                checked.push_back(entry.substr(8));
            }
        }
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(reported_, "");
    }
}

// A table of which the account may read only some columns gets no table in the catalogue
// and is told once, however often it was given; the others are read as ever.
TEST_F(Catalogue, TableWithColumnsTheAccountMayNotReadIsLeftOut) {
    script_->rowsByName["a"] = {{"id", "int", "", "d", "a"}, {"name", "varchar", "", "d", "a"}};
    script_->rowsByName["b"] = {{"name", "varchar", "名称\n第二行", "d", "b"}};
    script_->refused = {{"SELECT * FROM `d`.`a` LIMIT 0", 1143}};
    const create_project::Catalogue catalogue = run("a,b,a");
    EXPECT_EQ(catalogue, (create_project::Catalogue{{"b", {{"name", "varchar", "名称\n第二行"}}}}));
    EXPECT_EQ(partlyReadable_, std::vector<std::string>{"a"});
    EXPECT_EQ(unmatched_, std::vector<std::string>{});
    EXPECT_EQ(reported_, "");
    EXPECT_FALSE(failed_);
    EXPECT_EQ(script_->permits, 3);  // a and b together, refused; then each alone
}

// Only a refusal for want of a privilege means "read in part"; an error about the table
// itself keeps its model, told apart; any other refusal ends the step as a statement not
// prepared.
TEST_F(Catalogue, TheCheckTellsTheKindsOfRefusalApart) {
    struct Case {
        unsigned refusal;
        bool kept;      // a has its table in the catalogue
        bool partly;    // a is told as read in part
        bool unjudged;  // a is told as not judged
        bool endsStep;
    };
    const Case cases[] = {
        {1142, false, true, false, false}, {1143, false, true, false, false},
        {1045, true, false, true, false},  {1449, true, false, true, false},
        {1356, true, false, true, false},  {126, true, false, true, false},
        {130, true, false, true, false},   {145, true, false, true, false},
        {1146, true, false, true, false},  {1064, false, false, false, true},
        {1205, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        script_->rowsByName["a"] = {{"id", "int", "", "d", "a"}};
        script_->rowsByName["b"] = {{"id", "int", "", "d", "b"}};
        script_->refused = {{"SELECT * FROM `d`.`a` LIMIT 0", c.refusal}};
        const create_project::Catalogue catalogue = run("a,b,a");
        EXPECT_EQ(failed_, c.endsStep);
        if (c.endsStep) {
            EXPECT_TRUE(catalogue.empty());
            EXPECT_EQ(reported_, kTableInfoNotRead);
            EXPECT_EQ(cause_,
                      "table \"a\": the check that the account may read every column "
                      "could not be prepared: scripted refusal (error " +
                          std::to_string(c.refusal) + ")");
            continue;
        }
        std::vector<std::string> names;
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            names.emplace_back(catalogue.name(i));
        }
        EXPECT_EQ(names, (c.kept ? std::vector<std::string>{"a", "b", "a"}
                                 : std::vector<std::string>{"b"}));
        EXPECT_EQ(partlyReadable_,
                  c.partly ? std::vector<std::string>{"a"} : std::vector<std::string>{});
        EXPECT_EQ(unjudged_,
                  c.unjudged ? std::vector<std::string>{"a"} : std::vector<std::string>{});
        EXPECT_EQ(reported_, "");
    }
}

// On a connection whose character set is not UTF-8 the checks are sent in UTF-8, which
// spells every name the information schema holds, and the connection's own is given back
// after them; names are sent as given. On a UTF-8 connection a name the information schema
// cannot hold is not sent at all.
TEST_F(Catalogue, ChecksAreSentInACharacterSetThatSpellsEveryName) {
    const std::string beyond = "😀";
    const std::string notUtf8 = "x\xff";
    for (const std::string charset : {"latin1", "utf8mb4"}) {
        SCOPED_TRACE(charset);
        script_->rowsWithoutArguments = {{"server", "1", charset, ""}};
        script_->rowsByName["a"] = {{"id", "int", "", "商店", "a"}};
        script_->log.clear();
        EXPECT_EQ(run("a," + beyond + "," + notUtf8).size(), 1u);
        const bool utf8 = charset == "utf8mb4";
        EXPECT_EQ(unholdable_,
                  (utf8 ? std::vector<std::string>{beyond, notUtf8} : std::vector<std::string>{}));
        EXPECT_EQ(unmatched_,
                  (utf8 ? std::vector<std::string>{} : std::vector<std::string>{beyond, notUtf8}));
        std::vector<std::string> expected =
            logOf({kAnyDatabaseQuery, "execute [a] [a]", "close statement", "close rows"});
        if (!utf8) {
            for (const std::string& name : {beyond, notUtf8}) {
                const std::string argument = "[" + name + "]";
                expected.insert(expected.end(),
                                {kAnyDatabaseQuery, "execute " + argument + " " + argument,
                                 "close statement", "close rows"});
            }
            expected.insert(expected.end(), {"prepareSET character_set_client = utf8mb4", "execute",
                                             "close rows", "close statement"});
        }
        expected.push_back("permits SELECT * FROM `商店`.`a` LIMIT 0");
        if (!utf8) {
            expected.insert(expected.end(), {"prepareSET character_set_client = latin1", "execute",
                                             "close rows", "close statement"});
            // Sent, they matched no table: the names held are read for the suggestions.
            expected.insert(expected.end(), {"prepare" + std::string(kTableNamesAnyDatabase),
                                             "execute", "close statement", "close rows"});
        }
        expected.push_back("close handle");
        EXPECT_EQ(script_->log, expected);
    }
}

// The check names the database and the table, so that SQL reads them as names whatever
// they hold.
TEST_F(Catalogue, EveryColumnQueryQuotesEachNameWhole) {
    EXPECT_EQ(everyColumnQuery("shop", "user_info"), "SELECT * FROM `shop`.`user_info` LIMIT 0");
    EXPECT_EQ(everyColumnQuery("s`t", "a`b"), "SELECT * FROM `s``t`.`a``b` LIMIT 0");
    EXPECT_EQ(everyColumnQuery("d", "``"), "SELECT * FROM `d`.`````` LIMIT 0");
    EXPECT_EQ(everyColumnQuery("d", "a.b c; DROP TABLE x"),
              "SELECT * FROM `d`.`a.b c; DROP TABLE x` LIMIT 0");
}

// The query follows the database the connection uses, not the text of the setting: a
// "?" in DbName ends the database's name and begins the parameters, so that
// "?charset=utf8&" gives no default database, and "shop?charset=utf8&" the database shop.
TEST_F(Catalogue, TheConnectionsDatabaseChoosesTheQuery) {
    struct Case {
        const char* dbName;
        const char* dsn;
        const char* query;
    };
    const Case cases[] = {
        {"?charset=utf8&", "app:@tcp(db)/?charset=utf8", kAnyDatabaseQuery},
        {"shop?charset=utf8&", "app:@tcp(db)/shop?charset=utf8", kOneDatabaseQuery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbName);
        writeSettings(
            support::SettingsJson().user("app").host("db").dbName(c.dbName).charset("utf8mb4"));
        script_->endpoints.clear();
        script_->log.clear();
        script_->rowsByName["user"] = {idRow};
        EXPECT_EQ(run("user").size(), 1u);
        EXPECT_EQ(script_->endpoints, endpointsOf({c.dsn}));
        ASSERT_GE(script_->log.size(), 6u);
        EXPECT_EQ(script_->log[5], c.query);
        EXPECT_EQ(reported_, "");
    }
}

// Settings whose data source name gives no endpoint cannot connect: the line of every
// connection that cannot be made, with the reason as its cause, and no handle is opened.
TEST_F(Catalogue, SettingsThatFormNoEndpointFailAsAConnection) {
    struct Case {
        const char* title;
        support::SettingsJson settings;
        const char* cause;
    };
    const char* const badPort = "connect: the port is not a number from 1 to 65535";
    const support::SettingsJson account = support::SettingsJson().user("app").password("pw");
    const Case cases[] = {
        // The last "@" before the "/" ends the account, and "udp(" then names the network.
        {"another network", support::SettingsJson(account).host("x@udp(127.0.0.1:1"),
         "connect: the network is not tcp"},
        {"port 0", support::SettingsJson(account).host("db:0"), badPort},
        {"port beyond 65535", support::SettingsJson(account).host("db:65536"), badPort},
        {"port with a sign", support::SettingsJson(account).host("db:+3306"), badPort},
        {"a bad escape in the charset", support::SettingsJson(account).host("db").charset("%zz"),
         "connect: the charset parameter holds a \"%\" without two hexadecimal digits after "
         "it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        writeSettings(c.settings);
        EXPECT_TRUE(run("a").empty());
        EXPECT_EQ(reported_, kTableInfoNotRead);
        EXPECT_EQ(cause_, c.cause);
        EXPECT_TRUE(failed_);
        EXPECT_TRUE(script_->endpoints.empty());
        EXPECT_TRUE(script_->log.empty());
    }
}

// A NULL leaves only its own field empty; a row shorter than three columns leaves the
// missing fields empty.
TEST_F(Catalogue, NullValuesEmptyOnlyTheirField) {
    script_->rowsByName["t"] = {
        {std::nullopt, "int", "c"},
        {"a", std::nullopt, "c"},
        {"a", "int", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"short"},
    };
    const create_project::Catalogue catalogue = run("t");
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(
        catalogue.unpacked(0).columns,
        (std::vector<Column>{
            {"", "int", "c"}, {"a", "", "c"}, {"a", "int", ""}, {"", "", ""}, {"short", "", ""}}));
    EXPECT_EQ(reported_, "");
}

// A read error ends the step at once, with the names after it unread: a table cut short
// would become a model that silently lacks columns, and the connection serves no later
// name. Nothing more is asked of the handle but its close.
TEST_F(Catalogue, ReadErrorEndsTheStepAtOnce) {
    script_->rowsByName["a"] = {idRow, nameRow, idRow};
    script_->rowsByName["b"] = {nameRow};
    script_->readErrorAfter["a"] = 2;
    const create_project::Catalogue catalogue = run("a,b");
    EXPECT_EQ(catalogue, create_project::Catalogue{});
    EXPECT_EQ(reported_, kConnectionFailed);
    EXPECT_EQ(cause_, "table \"a\": its rows were cut short after 2 rows: scripted read error");
    EXPECT_TRUE(failed_);
    EXPECT_EQ(script_->log, logOf({kAnyDatabaseQuery, "execute [a] [a]", "close handle"}));
}

// The cause tells how many rows came before the error, in words that fit the number.
TEST_F(Catalogue, ReadErrorTellsTheRowsBeforeIt) {
    struct Case {
        std::size_t rowsBefore;
        const char* told;
    };
    for (const Case c : {Case{0, "after 0 rows"}, Case{1, "after 1 row"}}) {
        SCOPED_TRACE(c.told);
        script_->rowsByName["a"] = {idRow, nameRow};
        script_->readErrorAfter["a"] = c.rowsBefore;
        EXPECT_TRUE(run("a").empty());
        EXPECT_EQ(reported_, kConnectionFailed);
        EXPECT_EQ(cause_, std::string("table \"a\": its rows were cut short ") + c.told +
                              ": scripted read error");
    }
}

// A check that could not be made is a statement not prepared: the step ends with its line,
// whether it was the batch or a table alone while a refused batch was halved.
TEST_F(Catalogue, CheckThatFailsEndsTheStep) {
    struct Case {
        const char* title;
        bool refuseA;
        int permitsFailAt;
        const char* where;
    };
    const Case cases[] = {
        {"the batch", false, 0, "tables \"a\" to \"b\""},
        {"b alone, once a was refused", true, 2, "table \"b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        script_ = std::make_shared<support::Script>();
        script_->rowsByName["a"] = {{"id", "int", "", "d", "a"}};
        script_->rowsByName["b"] = {{"id", "int", "", "d", "b"}};
        if (c.refuseA) {
            script_->refused = {{"SELECT * FROM `d`.`a` LIMIT 0", 1143}};
        }
        script_->permitsFailAt = c.permitsFailAt;
        EXPECT_TRUE(run("a,b,a").empty());
        EXPECT_EQ(reported_, kTableInfoNotRead);
        EXPECT_EQ(cause_, std::string(c.where) +
                              ": the check that the account may read every column could not "
                              "be prepared: scripted permits failure");
        EXPECT_EQ(script_->prepares, 4);  // the own grants, a, b, a
        EXPECT_EQ(script_->permits, c.permitsFailAt + 1);
        ASSERT_FALSE(script_->log.empty());
        EXPECT_EQ(script_->log.back(), "close handle");
    }
}

// The tables are checked in batches; a refused batch is halved until the tables it refuses
// are found, each told by its own refusal and in the order of the names, and a half whose
// sibling was taken is known refused without a statement of its own.
TEST_F(Catalogue, RefusedBatchIsHalvedUntilTheRefusedTablesAreFound) {
    const auto check = [](int table) {
        return "SELECT * FROM `d`.`t" + std::to_string(table) + "` LIMIT 0";
    };
    struct Case {
        const char* title;
        int tables;
        int permits;                      // statements sent for the check
        std::map<int, unsigned> refused;  // table and the server's refusal
        std::vector<std::string> partly;
        std::vector<std::string> unjudged;
    };
    const Case cases[] = {
        {"none refused", 8, 1, {}, {}, {}},
        // 8 -> 4 taken, 4 known -> 2 taken, 2 known -> t7 taken, t8 known -> t8.
        {"the last of eight", 8, 5, {{8, 1143}}, {"t8"}, {}},
        {"the first of eight", 8, 7, {{1, 1142}}, {"t1"}, {}},
        {"two", 8, 10, {{3, 1143}, {6, 1142}}, {"t3", "t6"}, {}},
        {"a damaged one among refused ones",
         8,
         13,
         {{2, 1143}, {5, 130}, {7, 1143}},
         {"t2", "t7"},
         {"t5"}},
        {"every one",
         4,
         7,
         {{1, 1143}, {2, 1143}, {3, 1143}, {4, 1143}},
         {"t1", "t2", "t3", "t4"},
         {}},
        // Past one batch's bound the last table is a batch of its own, sent as it is.
        {"in the second batch", 101, 2, {{101, 1143}}, {"t101"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        script_ = std::make_shared<support::Script>();
        std::string names;
        for (int t = 1; t <= c.tables; ++t) {
            const std::string name = "t" + std::to_string(t);
            script_->rowsByName[name] = {{"id", "int", "", "d", name}};
            names += (t > 1 ? "," : "") + name;
        }
        for (const auto& [table, number] : c.refused) {
            script_->refused[check(table)] = number;
        }
        const create_project::Catalogue catalogue = run(names);
        EXPECT_FALSE(failed_);
        EXPECT_EQ(reported_, "");
        EXPECT_EQ(partlyReadable_, c.partly);
        EXPECT_EQ(unjudged_, c.unjudged);
        EXPECT_EQ(catalogue.size(), static_cast<std::size_t>(c.tables) - c.partly.size());
        EXPECT_EQ(script_->permits, c.permits);
        // Every table refused was asked about alone, and so its own refusal is the one told.
        for (const auto& [table, number] : c.refused) {
            EXPECT_NE(
                std::find(script_->log.begin(), script_->log.end(), "permits " + check(table)),
                script_->log.end())
                << table;
        }
    }
}

// Every failure prints its one line with its cause, marks the run failed, drops the lists
// already read and ends the conversation.
TEST_P(Catalogue, PrintsItsLineAndReturnsNothing) {
    const FailureCase& c = GetParam();
    script_->rowsByName["a"] = {idRow};
    script_->connectFails = c.connectFails;
    script_->failPrepareAt = c.failPrepareAt;
    script_->failExecuteAt = c.failExecuteAt;
    const create_project::Catalogue catalogue = run("a,a,a");
    EXPECT_TRUE(catalogue.empty());
    EXPECT_EQ(reported_, *c.line);
    EXPECT_EQ(cause_, c.cause);
    EXPECT_TRUE(failed_);
    EXPECT_EQ(static_cast<std::size_t>(script_->prepares), c.preparesSeen);
    ASSERT_FALSE(script_->log.empty());
    EXPECT_EQ(script_->log.back(), "close handle");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Catalogue,
    testing::Values(FailureCase{"Connect", true, -1, -1, &kTableInfoNotRead, 0,
                                "scripted connect failure"},
                    FailureCase{"OwnGrantsPrepare", false, 0, -1, &kTableInfoNotRead, 1,
                                "the account's own grants: the query could not be prepared: "
                                "scripted prepare failure"},
                    FailureCase{"OwnGrantsExecute", false, -1, 0, &kConnectionFailed, 1,
                                "the account's own grants: the query could not be run: "
                                "scripted execute failure"},
                    FailureCase{"FirstPrepare", false, 1, -1, &kTableInfoNotRead, 2,
                                "table \"a\": the column query could not be prepared: "
                                "scripted prepare failure"},
                    FailureCase{"SecondPrepare", false, 2, -1, &kTableInfoNotRead, 3,
                                "table \"a\": the column query could not be prepared: "
                                "scripted prepare failure"},
                    FailureCase{"FirstExecute", false, -1, 1, &kConnectionFailed, 2,
                                "table \"a\": the column query could not be run: "
                                "scripted execute failure"},
                    FailureCase{"SecondExecute", false, -1, 2, &kConnectionFailed, 3,
                                "table \"a\": the column query could not be run: "
                                "scripted execute failure"}),
    support::CaseName());

TEST_F(Catalogue, DriverThatGivesNoHandle) {
    script_->openFails = true;
    EXPECT_TRUE(run("a").empty());
    EXPECT_EQ(reported_, kDatabaseConnectionFailed);
    EXPECT_EQ(cause_, "scripted open failure");
    EXPECT_EQ(script_->endpoints.size(), 1u);
}

// What the settings file gives the driver, through the JSON reader and the name's pieces.
TEST_F(Catalogue, SettingsFileBecomesTheDataSourceName) {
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

TEST_F(Catalogue, MissingSettingsFileIsCreatedEmpty) {
    fs::remove(settingsPath());
    run("a");
    EXPECT_EQ(script_->endpoints, endpointsOf({":@tcp()/?charset="}));
    ASSERT_TRUE(fs::exists(settingsPath()));
    EXPECT_EQ(fs::file_size(settingsPath()), 0u);
}

// The packed lists give back every byte of every field, whatever its length or content.
TEST_F(Catalogue, KeepsEveryFieldWhole) {
    const std::vector<Column> odd{
        {"", "", ""},
        {std::string(127, 'a'), std::string(128, 'b'), std::string(16384, 'c')},
        {std::string("nul\0inside", 10), "varchar", "\xFF\x80 not UTF-8"},
        {"id", "bigint", "编号\n第二行"},
    };
    const std::string longName(300, 'n');
    const create_project::Catalogue catalogue{{"a", odd}, {"", {}}, {longName, {odd[3]}}};
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue.unpacked(0), (Table{"a", odd}));
    EXPECT_EQ(catalogue.unpacked(1).columns, std::vector<Column>{});
    EXPECT_EQ(catalogue.unpacked(2).columns, std::vector<Column>{odd[3]});
    EXPECT_EQ(catalogue.unpacked(1).name, "");
    EXPECT_EQ(catalogue.unpacked(2).name, longName);
    EXPECT_NE(catalogue, (create_project::Catalogue{{"a", odd}, {"", {odd[3]}}, {longName, {}}}));
}

// Names and types that repeat are kept once: past the bound of shared texts, and for a
// name too long to share, every column still reads back as it was added, and a copy of
// the catalogue reads the same when the original is gone.
TEST_F(Catalogue, RepeatedNamesAndTypesReadBackPastTheSharingBound) {
    create_project::Catalogue catalogue;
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
    std::optional<create_project::Catalogue> original(catalogue);
    const create_project::Catalogue copy = *original;
    original.reset();
    ASSERT_EQ(copy.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(copy.unpacked(i) == expected[i]) << "table " << i;
    }
    EXPECT_EQ(copy, catalogue);
}

}  // namespace
