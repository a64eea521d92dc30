// Accounts that may read only some columns of a table, against the fixture's MariaDB: the
// information schema shows such an account only those columns, so the table must get no
// model rather than one that silently lacks the others. Grants on the first columns (which
// leave no gap in the positions), on the last ones, through a role and through PUBLIC are
// told apart from tables the account may read wholly: through its own grants, a role,
// PUBLIC, or a grant of every column one by one. An account that may insert into every
// column but read none is told as read in part too: it sees every column, but nothing the
// server shows it tells it apart from one that sees only some. The grant shapes that decide
// whether the server must be asked at all (database patterns that another row shadows,
// escaped characters, letter case, the host of the grant, a connection in latin1) and the
// tables the account cannot read at all (a view whose definer is gone, a crashed table),
// which keep their models with a warning.
#include <gtest/gtest.h>

#include <algorithm>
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

// The shapes of grants whose answer the account's own grants could seem to give: only an
// exact database row and a table-level SELECT spare a table the server's check.
const char* const shapes = R"sql(
DO GET_LOCK('cp_gs_schema', 120);
CREATE DATABASE IF NOT EXISTS cp_gs_p;
CREATE TABLE IF NOT EXISTS cp_gs_p.t (id INT, a INT, b INT);
CREATE DATABASE IF NOT EXISTS cpgsa_b_c;
CREATE TABLE IF NOT EXISTS cpgsa_b_c.t (id INT, a INT, b INT);
CREATE DATABASE IF NOT EXISTS cp_gs_e;
CREATE TABLE IF NOT EXISTS cp_gs_e.t (id INT, a INT, b INT);
CREATE DATABASE IF NOT EXISTS cp_gs_pct;
CREATE TABLE IF NOT EXISTS cp_gs_pct.t (id INT, a INT);
CREATE TABLE IF NOT EXISTS cp_gs_e.T (id INT, a INT, b INT);
CREATE DATABASE IF NOT EXISTS `cp_gs_b``q`;
CREATE TABLE IF NOT EXISTS `cp_gs_b``q`.t (id INT, a INT, b INT);
CREATE DATABASE IF NOT EXISTS `cp商店` CHARACTER SET utf8mb4;
CREATE TABLE IF NOT EXISTS `cp商店`.goods (id INT, n INT);
CREATE USER IF NOT EXISTS 'cp_gs_shadow'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp_gs_p`.* TO 'cp_gs_shadow'@'%';
GRANT CREATE ON `cp\_gs\_p`.* TO 'cp_gs_shadow'@'%';
GRANT SELECT (id) ON cp_gs_p.t TO 'cp_gs_shadow'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_longer'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cpgsa_b_c`.* TO 'cp_gs_longer'@'%';
GRANT CREATE ON `cpgsa\_b_c`.* TO 'cp_gs_longer'@'%';
GRANT SELECT (id) ON cpgsa_b_c.t TO 'cp_gs_longer'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_escaped'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp\_gs\_e`.* TO 'cp_gs_escaped'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_pct'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp\_gs\_pc%`.* TO 'cp_gs_pct'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_case'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `CP\_GS\_E`.* TO 'cp_gs_case'@'%';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_case'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_table'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON cp_gs_e.t TO 'cp_gs_table'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_tcase'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON cp_gs_e.T TO 'cp_gs_tcase'@'%';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_tcase'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_bq'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp\_gs\_b``q%`.* TO 'cp_gs_bq'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_bq_id'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT (id) ON `cp_gs_b``q`.t TO 'cp_gs_bq_id'@'%';
CREATE ROLE IF NOT EXISTS cp_gs_reader;
GRANT SELECT ON cp_gs_e.t TO cp_gs_reader;
CREATE USER IF NOT EXISTS 'cp_gs_role_on'@'%' IDENTIFIED BY 'gs_pw';
GRANT cp_gs_reader TO 'cp_gs_role_on'@'%';
SET DEFAULT ROLE cp_gs_reader FOR 'cp_gs_role_on'@'%';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_role_on'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_role_off'@'%' IDENTIFIED BY 'gs_pw';
GRANT cp_gs_reader TO 'cp_gs_role_off'@'%';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_role_off'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_host'@'localhost' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON cp_gs_e.t TO 'cp_gs_host'@'localhost';
CREATE USER IF NOT EXISTS 'cp_gs_host'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_host'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_rev'@'127.0.0.1' IDENTIFIED BY 'gs_pw';
GRANT SELECT (id) ON cp_gs_e.t TO 'cp_gs_rev'@'127.0.0.1';
CREATE USER IF NOT EXISTS 'cp_gs_rev'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp\_gs\_e`.* TO 'cp_gs_rev'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_shop'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp商%`.* TO 'cp_gs_shop'@'%';
CREATE USER IF NOT EXISTS 'cp_gs_shop_id'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT (id) ON `cp商店`.goods TO 'cp_gs_shop_id'@'%';
DO RELEASE_LOCK('cp_gs_schema');
)sql";

// Tables the account cannot read at all, through a database pattern so that each is
// checked: a view whose definer is gone, a view of the invoker over a table it may not read,
// and a MyISAM table whose index file is damaged (written over by the test).
const char* const unreadable = R"sql(
DO GET_LOCK('cp_gs_inv_schema', 120);
CREATE DATABASE IF NOT EXISTS cp_gs_inv;
CREATE TABLE IF NOT EXISTS cp_gs_inv.ok (id INT);
CREATE DATABASE IF NOT EXISTS cp_gs_hidden;
CREATE TABLE IF NOT EXISTS cp_gs_hidden.secret (id INT);
CREATE OR REPLACE DEFINER = 'cp_gs_gone'@'localhost' SQL SECURITY DEFINER VIEW cp_gs_inv.vd
  AS SELECT id FROM cp_gs_inv.ok;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW cp_gs_inv.vi AS SELECT id FROM cp_gs_hidden.secret;
CREATE TABLE IF NOT EXISTS cp_gs_inv.crashed (id INT) ENGINE = MyISAM;
CREATE USER IF NOT EXISTS 'cp_gs_inv'@'%' IDENTIFIED BY 'gs_pw';
GRANT SELECT ON `cp_gs_inv`.* TO 'cp_gs_inv'@'%';
DO RELEASE_LOCK('cp_gs_inv_schema');
)sql";

class GrantShapes : public ColumnGrants {
  protected:
    void SetUp() override {
        static const std::string problem = support::sqlProblem(shapes);
        ASSERT_EQ(problem, "");
    }

    static support::SettingsJson account(const std::string& user, const std::string& dbName,
                                         const std::string& charset = "utf8mb4") {
        return support::SettingsJson()
            .user(user)
            .password("gs_pw")
            .host("127.0.0.1:" + server().port)
            .dbName(dbName)
            .charset(charset);
    }
};

// Each shape with the connection's database, with it followed by parameters, and without
// one: a model (the table among those read) exactly when the account may read every
// column, else the line of a table read in part.
TEST_F(GrantShapes, AModelExactlyWhenEveryColumnMayBeRead) {
    struct Case {
        const char* title;
        const char* user;
        const char* database;
        const char* table;
        bool whole;
    };
    const Case cases[] = {
        {"a pattern shadowed by an exact row without SELECT", "cp_gs_shadow", "cp_gs_p", "t",
         false},
        {"a pattern shadowed by a longer pattern", "cp_gs_longer", "cpgsa_b_c", "t", false},
        {"an exact row, \"_\" escaped", "cp_gs_escaped", "cp_gs_e", "t", true},
        {"a pattern with \"%\"", "cp_gs_pct", "cp_gs_pct", "t", true},
        {"a database row in another letter case", "cp_gs_case", "cp_gs_e", "t", false},
        {"table-level SELECT", "cp_gs_table", "cp_gs_e", "t", true},
        {"table-level SELECT on the table's name in another letter case", "cp_gs_tcase", "cp_gs_e",
         "t", false},
        // Checked by the server, the database's backquote doubled in the statement.
        {"a database named with a backquote, wholly", "cp_gs_bq", "cp_gs_b`q", "t", true},
        {"a database named with a backquote, a column", "cp_gs_bq_id", "cp_gs_b`q", "t", false},
        {"a default role", "cp_gs_role_on", "cp_gs_e", "t", true},
        {"a role that is not enabled", "cp_gs_role_off", "cp_gs_e", "t", false},
        {"SELECT held by 'u'@'localhost', the run 'u'@'%'", "cp_gs_host", "cp_gs_e", "t", false},
        {"SELECT held by 'u'@'%', the run 'u'@'127.0.0.1'", "cp_gs_rev", "cp_gs_e", "t", true},
    };
    for (const Case& c : cases) {
        const std::string database = c.database;
        for (const std::string& dbName : {database, database + "?charset=utf8&", std::string()}) {
            SCOPED_TRACE(std::string(c.title) + ", DbName \"" + dbName + "\"");
            const std::vector<std::string> read =
                ColumnGrants::read(account(c.user, dbName), c.table);
            EXPECT_EQ(read,
                      c.whole ? std::vector<std::string>{c.table} : std::vector<std::string>{});
            EXPECT_EQ(partlyReadable_,
                      c.whole ? std::vector<std::string>{} : std::vector<std::string>{c.table});
            EXPECT_EQ(unjudged_, std::vector<std::string>{});
            EXPECT_EQ(reported_, "");
        }
    }
}

// Without the connection's database and over latin1, which cannot spell 商: the check
// names the database the column query read, and the server judges the table itself.
TEST_F(GrantShapes, ADatabaseTheCharacterSetCannotSpellIsJudgedByItsName) {
    for (const char* charset : {"latin1", "utf8mb4"}) {
        SCOPED_TRACE(charset);
        EXPECT_EQ(read(account("cp_gs_shop", "", charset), "goods"),
                  std::vector<std::string>{"goods"});
        EXPECT_EQ(partlyReadable_, std::vector<std::string>{});
        EXPECT_EQ(read(account("cp_gs_shop_id", "", charset), "goods"), std::vector<std::string>{});
        EXPECT_EQ(partlyReadable_, std::vector<std::string>{"goods"});
        EXPECT_EQ(reported_, "");
    }
}

// A table the account cannot read at all keeps the model the information schema gives,
// with a warning that says why, and the run succeeds; the others are written as ever.
TEST_F(GrantShapes, TablesTheAccountCannotReadKeepTheirModelsWithAWarning) {
    ASSERT_EQ(support::sqlProblem(unreadable), "");
    const std::string datadir = support::sql("SELECT @@datadir");
    ASSERT_FALSE(datadir.empty());
    support::writeFile(datadir.substr(0, datadir.size() - 1) + "/cp_gs_inv/crashed.MYI",
                       "not an index file, written over by the test");
    ASSERT_EQ(support::sqlProblem("FLUSH TABLES cp_gs_inv.crashed"), "");
    const std::vector<std::string> all{"ok", "vd", "vi", "crashed"};
    EXPECT_EQ(read(account("cp_gs_inv", "cp_gs_inv"), "ok,vd,vi,crashed"), all);
    EXPECT_EQ(unjudged_, (std::vector<std::string>{"vd", "vi", "crashed"}));
    EXPECT_EQ(partlyReadable_, std::vector<std::string>{});

    writeSettings(account("cp_gs_inv", "cp_gs_inv"));
    const e2e::Result r = checkout_.run({"-table", "ok,vd"});
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(r.err,
              "create_project: warning: table \"vd\": this account cannot read the table, so "
              "whether it may read every column is not known; its model is written from the "
              "columns the information schema shows: Access denied for user "
              "'cp_gs_inv'@'%' (using password: YES) (error 1045)\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::exists(checkout_.commandDir() + "/models/Vd.go"));
}

// Names the information schema cannot hold match no table without being sent, on a UTF-8
// connection; the others are read, and the run's cause shows the bytes that are not UTF-8
// escaped.
TEST_F(GrantShapes, NamesNoServerCanHoldMatchNoTable) {
    const std::string names = "t,😀,x\xff\xfe,𠀀表,\xe4\xb8,t";
    EXPECT_EQ(read(account("cp_gs_table", "cp_gs_e"), names), (std::vector<std::string>{"t", "t"}));
    EXPECT_EQ(unholdable_, (std::vector<std::string>{"😀", "x\xff\xfe", "𠀀表", "\xe4\xb8"}));
    EXPECT_EQ(unmatched_, std::vector<std::string>{});
    EXPECT_EQ(reported_, "");

    writeSettings(account("cp_gs_table", "cp_gs_e"));
    const e2e::Result r = checkout_.run({"-table", "t,x\xff\xfe"});
    EXPECT_EQ(r.out, kStart + support::unmatchedLine("x\xff\xfe") + kEnd);
    EXPECT_EQ(r.err,
              "create_project: table \"x\\xff\\xfe\": the name is not UTF-8, and no "
              "server holds such a table name, so no table has it\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(checkout_.commandDir() + "/models/T.go"));
}

// Hundreds of tables read through a role, which the account's own grants do not show, so
// that the server judges every one, in batches: the few it refuses (the first, one in the
// middle of a batch, the last) and a view whose definer is gone are each found among them,
// told in the order of the names, and every other table is read.
TEST_F(GrantShapes, AFewRefusedAmongHundredsAreEachFound) {
    constexpr int kTables = 250;
    const auto table = [](int i) {
        std::string digits = std::to_string(i);
        return "m" + std::string(3 - digits.size(), '0') + digits;
    };
    const std::vector<int> refused{1, 137, kTables};
    std::string many =
        "DO GET_LOCK('cp_gs_many_schema', 120);"
        "CREATE DATABASE IF NOT EXISTS cp_gs_many;"
        "CREATE ROLE IF NOT EXISTS cp_gs_many_reader;"
        "CREATE USER IF NOT EXISTS 'cp_gs_many'@'%' IDENTIFIED BY 'gs_pw';"
        "GRANT cp_gs_many_reader TO 'cp_gs_many'@'%';"
        "SET DEFAULT ROLE cp_gs_many_reader FOR 'cp_gs_many'@'%';";
    std::string names;
    std::vector<std::string> read;
    std::vector<std::string> partly;
    for (int i = 1; i <= kTables; ++i) {
        const std::string name = table(i);
        many += "CREATE TABLE IF NOT EXISTS cp_gs_many." + name + " (id INT, a INT);";
        const bool some = std::find(refused.begin(), refused.end(), i) != refused.end();
        many += some ? "GRANT SELECT (id) ON cp_gs_many." + name + " TO 'cp_gs_many'@'%';"
                     : "GRANT SELECT ON cp_gs_many." + name + " TO cp_gs_many_reader;";
        (some ? partly : read).push_back(name);
        names += (i > 1 ? "," : "") + name;
        if (i == 200) {
            names += ",gone";
            read.emplace_back("gone");
        }
    }
    many +=
        "CREATE OR REPLACE DEFINER = 'cp_gs_many_gone'@'localhost' SQL SECURITY DEFINER VIEW "
        "cp_gs_many.gone AS SELECT id FROM cp_gs_many.m002;"
        "GRANT SELECT ON cp_gs_many.gone TO cp_gs_many_reader;"
        "DO RELEASE_LOCK('cp_gs_many_schema');";
    ASSERT_EQ(support::sqlProblem(many), "");
    for (const std::string dbName : {"cp_gs_many", ""}) {
        SCOPED_TRACE("DbName \"" + dbName + "\"");
        EXPECT_EQ(ColumnGrants::read(account("cp_gs_many", dbName), names), read);
        EXPECT_EQ(partlyReadable_, partly);
        EXPECT_EQ(unjudged_, std::vector<std::string>{"gone"});
        EXPECT_EQ(reported_, "");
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
