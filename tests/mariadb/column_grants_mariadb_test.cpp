// Accounts that may read only some columns of a table, against the fixture's MariaDB: the
// information schema shows such an account only those columns, so the table must get no
// model rather than one that silently lacks the others. Grants on the first columns (which
// leave no gap in the positions), on the last ones, through a role and through PUBLIC are
// told apart from tables the account may read wholly: through its own grants, a role,
// PUBLIC, or a grant of every column one by one. An account that may insert into every
// column but read none is told as read in part too: it sees every column, but nothing the
// server shows it tells it apart from one that sees only some.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "sqldb/mysql_client.hpp"
#include "support/catalogue_read.hpp"
#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using support::kEnd;
using support::kStart;

const support::MariaDb& server() {
    return support::requireFixtureMariaDb();
}

// Each test process loads it; the lock and "IF NOT EXISTS" let processes that CTest runs
// side by side share it. A grant given again changes nothing.
const char* const schema = R"sql(
DO GET_LOCK('cp_cg_schema', 120);
CREATE DATABASE IF NOT EXISTS cp_cg CHARACTER SET utf8mb4;
CREATE TABLE IF NOT EXISTS cp_cg.cg_user_info (
  id BIGINT PRIMARY KEY, user_name VARCHAR(40), email VARCHAR(80), phone VARCHAR(20),
  status TINYINT, score INT, note TEXT, city VARCHAR(40), country VARCHAR(40), age INT,
  updated_at DATETIME, created_at DATETIME);
CREATE TABLE IF NOT EXISTS cp_cg.cg_order (id BIGINT PRIMARY KEY, amount DECIMAL(10,2));
CREATE TABLE IF NOT EXISTS cp_cg.`cg_b``q` (id INT, `a``b` INT);
CREATE TABLE IF NOT EXISTS cp_cg.cg_public (id INT, secret VARCHAR(10));
CREATE TABLE IF NOT EXISTS cp_cg.cg_open (id INT, name VARCHAR(10));
CREATE ROLE IF NOT EXISTS cp_cg_reader;
GRANT SELECT ON cp_cg.cg_user_info TO cp_cg_reader;
CREATE ROLE IF NOT EXISTS cp_cg_some;
GRANT SELECT (id, user_name) ON cp_cg.cg_user_info TO cp_cg_some;
GRANT SELECT (id) ON cp_cg.cg_public TO PUBLIC;
GRANT SELECT ON cp_cg.cg_open TO PUBLIC;
CREATE USER IF NOT EXISTS 'cp_cg_first'@'%' IDENTIFIED BY 'cg_pw';
GRANT SELECT (id, user_name) ON cp_cg.cg_user_info TO 'cp_cg_first'@'%';
GRANT SELECT ON cp_cg.cg_order TO 'cp_cg_first'@'%';
GRANT SELECT (id) ON cp_cg.`cg_b``q` TO 'cp_cg_first'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_last'@'%' IDENTIFIED BY 'cg_pw';
GRANT SELECT (created_at) ON cp_cg.cg_user_info TO 'cp_cg_last'@'%';
GRANT SELECT ON cp_cg.`cg_b``q` TO 'cp_cg_last'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_grants'@'%' IDENTIFIED BY 'cg_pw';
GRANT SELECT ON mysql.* TO 'cp_cg_grants'@'%';
GRANT SELECT (id) ON cp_cg.cg_user_info TO 'cp_cg_grants'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_insert'@'%' IDENTIFIED BY 'cg_pw';
GRANT INSERT ON cp_cg.cg_user_info TO 'cp_cg_insert'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_each'@'%' IDENTIFIED BY 'cg_pw';
GRANT SELECT (id, user_name, email, phone, status, score, note, city, country, age,
  updated_at, created_at) ON cp_cg.cg_user_info TO 'cp_cg_each'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_role'@'%' IDENTIFIED BY 'cg_pw';
GRANT cp_cg_reader TO 'cp_cg_role'@'%';
SET DEFAULT ROLE cp_cg_reader FOR 'cp_cg_role'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_role_some'@'%' IDENTIFIED BY 'cg_pw';
GRANT cp_cg_some TO 'cp_cg_role_some'@'%';
SET DEFAULT ROLE cp_cg_some FOR 'cp_cg_role_some'@'%';
CREATE USER IF NOT EXISTS 'cp_cg_mixed'@'%' IDENTIFIED BY 'cg_pw';
GRANT cp_cg_reader TO 'cp_cg_mixed'@'%';
SET DEFAULT ROLE cp_cg_reader FOR 'cp_cg_mixed'@'%';
GRANT SELECT (id) ON cp_cg.cg_user_info TO 'cp_cg_mixed'@'%';
DO RELEASE_LOCK('cp_cg_schema');
)sql";

class ColumnGrants : public support::CatalogueStepTest {
  protected:
    // Loaded once per process; a failure fails each test.
    void SetUp() override {
        static const std::string problem = support::sqlProblem(schema);
        ASSERT_EQ(problem, "");
    }

    // Settings for one of the accounts above, with this database.
    static support::SettingsJson settings(const std::string& user, const std::string& dbName) {
        return support::SettingsJson()
            .user(user)
            .password("cg_pw")
            .host("127.0.0.1:" + server().port)
            .dbName(dbName)
            .charset("utf8mb4");
    }

    // The names of the tables read, in order.
    std::vector<std::string> read(const support::SettingsJson& account, const std::string& tables) {
        writeSettings(account);
        sqldb::MysqlClient client;
        const create_project::Catalogue catalogue = readWith(client, tables);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            names.emplace_back(catalogue.name(i));
        }
        return names;
    }
};

// With the connection's database and without one (where the check names the database the
// columns came from): each table read wholly or told as read in part, never cut short.
TEST_F(ColumnGrants, TablesReadInPartAreToldAndLeftOut) {
    struct Case {
        const char* title;
        const char* user;
        std::string tables;
        std::vector<std::string> read;
        std::vector<std::string> partlyReadable;
    };
    const Case cases[] = {
        {"the first columns, which leave no gap",
         "cp_cg_first",
         "cg_user_info,cg_order",
         {"cg_order"},
         {"cg_user_info"}},
        {"the last column", "cp_cg_last", "cg_user_info", {}, {"cg_user_info"}},
        // It sees every account's grants, the test account's SELECT on everything too.
        {"a column, by an account that may read the grant tables",
         "cp_cg_grants",
         "cg_user_info",
         {},
         {"cg_user_info"}},
        {"a name that needs its backquote doubled", "cp_cg_first", "cg_b`q", {}, {"cg_b`q"}},
        {"the same table wholly", "cp_cg_last", "cg_b`q", {"cg_b`q"}, {}},
        {"every column granted one by one", "cp_cg_each", "cg_user_info", {"cg_user_info"}, {}},
        {"the table through a role", "cp_cg_role", "cg_user_info", {"cg_user_info"}, {}},
        {"some columns through a role", "cp_cg_role_some", "cg_user_info", {}, {"cg_user_info"}},
        {"the table through a role, a column of its own",
         "cp_cg_mixed",
         "cg_user_info",
         {"cg_user_info"},
         {}},
        {"through PUBLIC", "cp_cg_role", "cg_public,cg_open", {"cg_open"}, {"cg_public"}},
        // The information schema shows every column to an account that may insert into
        // them, but none may be read: the check cannot tell this from hidden columns.
        {"INSERT without SELECT", "cp_cg_insert", "cg_user_info", {}, {"cg_user_info"}},
    };
    for (const Case& c : cases) {
        for (const std::string dbName : {"cp_cg", ""}) {
            SCOPED_TRACE(std::string(c.title) + (dbName.empty() ? ", any database" : ""));
            EXPECT_EQ(read(settings(c.user, dbName), c.tables), c.read);
            EXPECT_EQ(partlyReadable_, c.partlyReadable);
            EXPECT_EQ(unmatched_, std::vector<std::string>{});
            EXPECT_EQ(reported_, "");
        }
    }
}

// The command: the table read in part gets no model (the one written before stays as it
// was), its line and its cause, status 1; the other table's model is written.
TEST_F(ColumnGrants, CommandKeepsTheModelOfATableReadInPart) {
    const std::string models = checkout_.commandDir() + "/models/";
    std::filesystem::create_directories(models);
    support::writeFile(models + "CgUserInfo.go", "the whole model, written before");
    writeSettings(settings("cp_cg_first", "cp_cg"));
    const e2e::Result r = checkout_.run({"-table", "cg_user_info,cg_order"});
    EXPECT_EQ(r.out, kStart + support::partlyReadableLine("cg_user_info") + kEnd);
    EXPECT_EQ(r.err, support::partlyReadableCause("cg_user_info"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(support::readFile(models + "CgUserInfo.go"),
              std::optional<std::string>("the whole model, written before"));
    EXPECT_NE(support::readFile(models + "CgOrder.go").value_or("").find("Amount"),
              std::string::npos);
}

}  // namespace
